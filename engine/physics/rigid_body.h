#pragma once
// RigidBody: a simulated body moved by the physics step. Its shape is the colliders on its object
// and on descendants without a body of their own. The object's origin and rotation are the body's
// pose; the centre of mass sits at an offset from the origin. Never sleeps; no gyroscopic term.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/physics_ids.h"

namespace engine {

class PhysicsWorld;
namespace bullet {
struct BodySlot;
}

// A body's settings, as the component keeps them and the server takes them.
struct RigidBodySettings {
  float mass = 1.0f;
  Vector3 centerOfMass{0.0f};
  bool autoCenterOfMass = true;  // the colliders' volume-weighted centre
  Vector3 inertiaTensor{1.0f};
  bool autoInertia = true;  // computed from the colliders
  bool kinematic = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
};

class RigidBody final : public Component {
  CS_COMPONENT(RigidBody)
 public:
  RigidBody() = default;
  RigidBody(const RigidBody& other);  // copies the settings, not the server body or velocities
  ~RigidBody() override;

  // --- Settings ---------------------------------------------------------------------------
  float mass() const { return settings_.mass; }
  void SetMass(float kg);  // > 0 and finite, else refused (logged)
  // Local axes of the object, metres from its origin. By default the volume-weighted centre of
  // the colliders; setting it fixes it until ResetCenterOfMass.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  // Diagonal of the inertia tensor in the object's axes (kg·m²). By default computed from the
  // colliders (their mass shared by volume; products of inertia dropped); setting it fixes it.
  Vector3 inertiaTensor() const;
  void SetInertiaTensor(const Vector3& diagonal);  // each >= 0 and finite (0 locks that axis)
  void ResetInertiaTensor();
  bool isKinematic() const { return settings_.kinematic; }
  void SetKinematic(bool kinematic);  // moved only by the game; pushes dynamic bodies, feels nothing
  // Fraction of the velocity lost per second: v *= (1 - damping)^dt. 0..1; 0 by default.
  float linearDamping() const { return settings_.linearDamping; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return settings_.angularDamping; }
  void SetAngularDamping(float damping);

  // --- State ------------------------------------------------------------------------------
  Vector3 velocity() const;  // world, m/s, of the centre of mass
  void SetVelocity(const Vector3& worldVelocity);  // a read right after returns this value
  Vector3 angularVelocity() const;  // world axes, rad/s
  void SetAngularVelocity(const Vector3& worldRadPerSecond);
  Vector3 position() const;     // the object's origin, world
  Quaternion rotation() const;  // the object's rotation, world
  Vector3 worldCenterOfMass() const;
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;  // velocity + angularVelocity x (p - com)

  // Teleports: the body, its object and the object's children move at once; velocities are kept.
  // Writing the object's Transform does the same.
  void SetPosition(const Vector3& world);
  void SetRotation(const Quaternion& world);
  void SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation);
  // A dynamic body teleports as above. A kinematic body moves there in the next step, with the
  // velocity that the move implies (so it pushes what it meets).
  void MovePosition(const Vector3& world);
  void MoveRotation(const Quaternion& world);

  // --- Forces: summed over the step's FixedUpdate calls, cleared after its integration --------
  void AddForce(const Vector3& worldForce);  // N, at the centre of mass
  void AddForceAtPosition(const Vector3& worldForce, const Vector3& worldPoint);
  void AddTorque(const Vector3& worldTorque);  // N·m

  bool isInWorld() const;  // in the simulation now (enabled on an active object)
  BodyId bodyId() const { return id_.id; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformWritten() override;

 private:
  bullet::BodySlot* Slot(bool flush = false) const;  // null without a server body
  void SettingsChanged();

  PhysicsWorld* world_ = nullptr;  // servers outlive every component
  OwnedId<BodyId> id_;
  RigidBodySettings settings_;
  // Velocities kept while there is no server body yet (before Awake).
  Vector3 pendingVelocity_{0.0f};
  Vector3 pendingAngularVelocity_{0.0f};
};

}  // namespace engine
