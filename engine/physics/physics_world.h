#pragma once
// PhysicsWorld: the rigid-body server (Bullet underneath), plugged into the engine with
// engine.AddSystem<PhysicsWorld>() before any body or collider is created. Each physics step,
// after the FixedUpdate calls, Integrate runs exactly one integration of dt, then the contact
// reports, then copies the moved bodies' poses into their Transforms. Bodies and colliders
// created or destroyed during a step (in a contact call) are applied after it.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/math/types.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace bullet {
class World;
}

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;  // (0, -9.81, 0) by default
  void SetGravity(const Vector3& acceleration);

  // The collision matrix: which layers collide (all pairs by default). Symmetric; layers
  // outside 0..31 are ignored. Filters both ways: both objects must accept each other.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  std::uint32_t CollisionMask(int layer) const;  // the layers this one collides with

  // Nearest hit along direction (normalised here) within maxDistance, against colliders whose
  // object layer is in layerMask; ignoreBody's own colliders are left out. Back faces of
  // triangle meshes are not hit. Empty for a miss, a zero direction or a bad distance.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                    float maxDistance = kMaxRayDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    const RigidBody* ignoreBody = nullptr);

  // A contact counts while one of its points is this close (metres; negative is overlap).
  static constexpr float kContactDistance = 0.01f;

  std::int64_t stepCount() const;  // integrations so far
  bool inStep() const;             // inside Integrate (contact calls included)
  int bodiesInWorld() const;       // bodies simulated now
  int staticCollidersInWorld() const;

  void Integrate(double dt) override;

  // For the physics components: the Bullet layer behind this server.
  bullet::World& internal() { return *world_; }
  const bullet::World& internal() const { return *world_; }

 private:
  std::unique_ptr<bullet::World> world_;
};

}  // namespace engine
