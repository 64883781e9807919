/*
 * Puts a front over one bullet::World, which is created with this object and owned by it, and
 * passes most calls straight through. Added here are the range checks on layers, the mirrored
 * writes to the collision matrix and the order of work inside a step. The two counts flush queued
 * changes first, so they can apply work that is still waiting.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/bullet/bullet_world.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<bullet::World>()) {}
// Defined here because the header only forward-declares bullet::World, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return world_->gravity(); }
void PhysicsWorld::SetGravity(const Vector3& acceleration) { world_->SetGravity(acceleration); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  auto& m = world_->collisionMatrix();
  auto set = [&](int row, int column) {
    auto& bits = m[static_cast<size_t>(row)];
    // Turning off 3 and 5 clears bit 5 in row 3, then bit 3 in row 5, so both rows agree.
    bits = collide ? (bits | LayerBit(column)) : (bits & ~LayerBit(column));
  };
  set(layerA, layerB);
  set(layerB, layerA);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  return (CollisionMask(layerA) & LayerBit(layerB)) != 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const {
  // An outside layer collides with nothing, so GetLayerCollision answers false for it.
  if (layer < 0 || layer >= kLayerCount) return 0;
  return world_->collisionMatrix()[static_cast<size_t>(layer)];
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                std::uint32_t layerMask, const RigidBody* ignoreBody) {
  return world_->Raycast(origin, direction, maxDistance, layerMask, ignoreBody);
}

std::int64_t PhysicsWorld::stepCount() const { return world_->stepCount(); }
bool PhysicsWorld::inStep() const { return world_->stepping(); }

int PhysicsWorld::bodiesInWorld() const {
  world_->Flush();
  return world_->bodiesInWorld();
}

int PhysicsWorld::staticCollidersInWorld() const {
  world_->Flush();
  return world_->staticCollidersInWorld();
}

void PhysicsWorld::Integrate(double dt) {
  world_->Step(static_cast<float>(dt));
  world_->ReportContacts();
  world_->SyncTransforms();  // after the reports: handlers that need the new pose read the body
  world_->EndStep();
}

}  // namespace engine
