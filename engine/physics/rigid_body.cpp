/*
 * Keeps a body's settings on the component and mirrors them to a server body, which is reached
 * through an id. Before Awake, or in an engine with no PhysicsWorld, there is no server body:
 * setters then store their values locally or write the Transform, and getters read them back from
 * there. Awake hands the stored settings and velocities to the server, and from then on velocity
 * and pose are read from the Bullet body. Values that depend on the colliders flush queued server
 * changes before they are read.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/bullet/convert.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The length test matters because callers normalise the result: a quaternion near zero has no
// direction to scale to length 1.
bool FiniteRotation(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
         glm::length(q) > 1e-6f;
}

}  // namespace

// The id, the world pointer and the pending velocities keep their defaults, so the copy asks for a
// body of its own in its Awake and starts at rest.
RigidBody::RigidBody(const RigidBody& other) : Component(other), settings_(other.settings_) {}

RigidBody::~RigidBody() = default;

// --- Life cycle -----------------------------------------------------------------------------

void RigidBody::Awake() {
  world_ = engine().GetSystem<PhysicsWorld>();
  // world_ stays null after this, so the other life cycle calls do nothing and Slot returns null.
  if (!world_) {
    LogWarning("RigidBody on '" + gameObject().name() + "': the engine has no PhysicsWorld; the body stays still");
    return;
  }
  // Velocities set before Awake enter the simulation here; later writes go directly to the Bullet
  // body.
  id_.id = world_->internal().CreateBody(*this, settings_, pendingVelocity_, pendingAngularVelocity_);
  WatchTransform(true);
}

void RigidBody::OnEnable() {
  if (world_) world_->internal().SetBodyWanted(id_.id, true);
}

void RigidBody::OnDisable() {
  if (world_) world_->internal().SetBodyWanted(id_.id, false);
}

void RigidBody::OnDestroy() {
  // The id is kept, so later lookups through Slot rely on a stale id reading as absent.
  if (world_) world_->internal().DestroyBody(id_.id);
}

void RigidBody::OnTransformWritten() {
  if (world_) world_->internal().BodyTransformWritten(id_.id);
}

// Looks the body up anew on each call, so no slot pointer is kept between calls. Pass flush when
// the answer depends on queued work, such as colliders that change the mass properties.
bullet::BodySlot* RigidBody::Slot(bool flush) const {
  if (!world_) return nullptr;
  if (flush) world_->internal().Flush();
  return world_->internal().FindBody(id_.id);
}

// --- Settings -------------------------------------------------------------------------------

void RigidBody::SettingsChanged() {
  // Without a body nothing is lost: the value is already in settings_, which Awake passes to
  // CreateBody.
  if (Slot()) world_->internal().SetBodySettings(id_.id, settings_);
}

void RigidBody::SetMass(float kg) {
  // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false. Infinity
  // passes that test and is caught by the second one.
  if (!(kg > 0.0f) || !std::isfinite(kg)) {
    LogWarning("RigidBody on '" + gameObject().name() + "': SetMass refused a mass that is not a positive number");
    return;
  }
  settings_.mass = kg;
  SettingsChanged();
}

Vector3 RigidBody::centerOfMass() const {
  if (const bullet::BodySlot* b = Slot(true)) return b->com;
  // In automatic mode the centre comes from the colliders, which only the server weighs, so the
  // origin stands in until there is a body.
  return settings_.autoCenterOfMass ? Vector3(0.0f) : settings_.centerOfMass;
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
  if (!Finite(local)) return;
  settings_.centerOfMass = local;
  // Without this the server would go on using the colliders' centre and ignore the value just
  // stored.
  settings_.autoCenterOfMass = false;
  SettingsChanged();
}

void RigidBody::ResetCenterOfMass() {
  settings_.autoCenterOfMass = true;
  SettingsChanged();
}

Vector3 RigidBody::inertiaTensor() const {
  if (const bullet::BodySlot* b = Slot(true)) return b->inertia;
  return settings_.inertiaTensor;
}

void RigidBody::SetInertiaTensor(const Vector3& diagonal) {
  if (!Finite(diagonal) || glm::any(glm::lessThan(diagonal, Vector3(0.0f)))) {
    LogWarning("RigidBody on '" + gameObject().name() + "': SetInertiaTensor refused a negative or bad value");
    return;
  }
  settings_.inertiaTensor = diagonal;
  settings_.autoInertia = false;
  SettingsChanged();
}

void RigidBody::ResetInertiaTensor() {
  settings_.autoInertia = true;
  SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == settings_.kinematic) return;
  settings_.kinematic = kinematic;
  SettingsChanged();
}

void RigidBody::SetLinearDamping(float damping) {
  // std::clamp would let NaN through, because its comparisons with NaN are false. Infinities need
  // no such test: they clamp to 0 or 1, just as 1.5 becomes 1.
  if (std::isnan(damping)) return;
  settings_.linearDamping = std::clamp(damping, 0.0f, 1.0f);
  SettingsChanged();
}

void RigidBody::SetAngularDamping(float damping) {
  if (std::isnan(damping)) return;
  settings_.angularDamping = std::clamp(damping, 0.0f, 1.0f);
  SettingsChanged();
}

// --- State ----------------------------------------------------------------------------------

Vector3 RigidBody::velocity() const {
  if (const bullet::BodySlot* b = Slot()) return bullet::FromBt(b->body->getLinearVelocity());
  return pendingVelocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
  if (!Finite(v)) return;
  if (bullet::BodySlot* b = Slot())
    b->body->setLinearVelocity(bullet::ToBt(v));
  else
    pendingVelocity_ = v;
}

Vector3 RigidBody::angularVelocity() const {
  if (const bullet::BodySlot* b = Slot()) return bullet::FromBt(b->body->getAngularVelocity());
  return pendingAngularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
  if (!Finite(w)) return;
  if (bullet::BodySlot* b = Slot())
    b->body->setAngularVelocity(bullet::ToBt(w));
  else
    pendingAngularVelocity_ = w;
}

Vector3 RigidBody::position() const {
  const bullet::BodySlot* b = Slot();
  if (!b) return transform().position();
  Vector3 p;
  Quaternion q;
  // The Bullet body is placed by its centre of mass, so the pose of the object's origin has to be
  // worked out from the slot.
  world_->internal().RootPose(*b, p, q);
  return p;
}

Quaternion RigidBody::rotation() const {
  const bullet::BodySlot* b = Slot();
  if (!b) return transform().rotation();
  Vector3 p;
  Quaternion q;
  world_->internal().RootPose(*b, p, q);
  return q;
}

Vector3 RigidBody::worldCenterOfMass() const {
  // The flush brings in a centre of mass that a recent collider or settings change has moved.
  if (const bullet::BodySlot* b = Slot(true)) return bullet::FromBt(b->body->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
  // With velocity (3, 0, 0), spin (0, 2, 0) and a point 1 m along x from the centre, the cross
  // product is (0, 0, -2) and the result (3, 0, -2).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation) {
  if (!Finite(world) || !FiniteRotation(worldRotation)) return;
  const Quaternion q = glm::normalize(worldRotation);
  bullet::BodySlot* b = Slot();
  if (!b) {
    // With no body the Transform alone holds the pose, and position() and rotation() read it back
    // from there.
    transform().SetPositionAndRotation(world, q);
    return;
  }
  // The last argument tells the two kinds of move apart: false is a jump that keeps the
  // velocities, true is the kinematic move used by MovePosition and MoveRotation.
  world_->internal().Teleport(*b, world, q, false);
  transform().SetPoseSilently(world, q);  // the object and its children follow at once
}

void RigidBody::SetPosition(const Vector3& world) { SetPositionAndRotation(world, rotation()); }
void RigidBody::SetRotation(const Quaternion& world) { SetPositionAndRotation(position(), world); }

void RigidBody::MovePosition(const Vector3& world) {
  bullet::BodySlot* b = Slot();
  // SetPosition makes its own finite check, so only the kinematic branch below has to test the
  // value.
  if (!settings_.kinematic || !b) {
    SetPosition(world);
  } else if (Finite(world)) {
    world_->internal().Teleport(*b, world, rotation(), true);
  }
}

void RigidBody::MoveRotation(const Quaternion& worldRotation) {
  bullet::BodySlot* b = Slot();
  if (!settings_.kinematic || !b) {
    SetRotation(worldRotation);
  } else if (FiniteRotation(worldRotation)) {
    world_->internal().Teleport(*b, position(), glm::normalize(worldRotation), true);
  }
}

// --- Forces ---------------------------------------------------------------------------------

void RigidBody::AddForce(const Vector3& worldForce) {
  // A force given while there is no body is dropped, unlike a velocity, which is kept for Awake.
  bullet::BodySlot* b = Slot();
  if (b && Finite(worldForce)) b->body->applyCentralForce(bullet::ToBt(worldForce));
}

void RigidBody::AddForceAtPosition(const Vector3& worldForce, const Vector3& worldPoint) {
  bullet::BodySlot* b = Slot(true);  // the offset is taken from the centre of mass in use
  if (!b || !Finite(worldForce) || !Finite(worldPoint)) return;
  // Bullet wants the offset from the centre of mass in world axes, not a point: centre (1, 0, 0)
  // and point (1, 2, 0) give (0, 2, 0).
  b->body->applyForce(bullet::ToBt(worldForce), bullet::ToBt(worldPoint) - b->body->getCenterOfMassPosition());
}

void RigidBody::AddTorque(const Vector3& worldTorque) {
  bullet::BodySlot* b = Slot();
  if (b && Finite(worldTorque)) b->body->applyTorque(bullet::ToBt(worldTorque));
}

bool RigidBody::isInWorld() const {
  // Flushes first, so that an enable or disable still in the queue can count in the answer.
  const bullet::BodySlot* b = Slot(true);
  return b && b->inWorld;
}

}  // namespace engine
