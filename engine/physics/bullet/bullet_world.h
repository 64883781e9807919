#pragma once
// The Bullet side of the physics server: slots for bodies and colliders, the dynamics world,
// the step, contact tracking and ray casts. Only engine/physics includes this header.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/bullet/shapes.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"

namespace engine {
class Collider;
struct ContactInfo;
}  // namespace engine

namespace engine::bullet {

// What a btCollisionObject's user pointer points at: a body, or a static collider.
struct Party {
  bool isBody = false;
  std::uint32_t index = 0;   // slot index + 1, as in the id
  std::uint32_t generation = 1;
  std::uint64_t serial = 0;  // creation order; orders contact pairs
};

using BodySettings = RigidBodySettings;

struct ColliderSlot : Party {
  enum class Place { None, Static, Body };

  bool used = false;
  Ref<Collider> owner;
  bool wanted = false;  // enabled on an active object
  bool dead = false;    // destroyed; freed at the next flush
  bool warnedMesh = false;

  BuiltShape geometry;
  Vector3 builtScale{1.0f};
  bool geometryStale = true;
  float friction = 0.6f;
  float restitution = 0.0f;

  Place place = Place::None;
  BodyId body;  // with Place::Body
  Vector3 relPosition{0.0f};  // pose relative to the body's root when the compound was built
  Quaternion relRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<btCollisionObject> object;  // with Place::Static
  bool inWorld = false;
  int group = 0, mask = 0;
};

struct BodySlot : Party {
  bool used = false;
  Ref<RigidBody> owner;
  BodySettings settings;
  bool wanted = false, dead = false, inWorld = false;
  bool stale = true;  // compound or mass properties to rebuild

  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> children;  // compound child i
  Vector3 com{0.0f};      // centre of mass in use, root axes
  Vector3 inertia{0.0f};  // inertia in use
  int group = 0, mask = 0;
  Vector3 preStepVelocity{0.0f};
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Bodies ---------------------------------------------------------------------------
  BodyId CreateBody(RigidBody& owner, const BodySettings& settings, const Vector3& velocity,
                    const Vector3& angularVelocity);
  void DestroyBody(BodyId id);
  void SetBodyWanted(BodyId id, bool wanted);
  void SetBodySettings(BodyId id, const BodySettings& settings);
  BodySlot* FindBody(BodyId id);
  const BodySlot* FindBody(BodyId id) const;
  // The pose of the body's object (origin and rotation, world).
  void RootPose(const BodySlot& b, Vector3& position, Quaternion& rotation) const;
  // move: a kinematic body travels there during the next step instead of jumping.
  void Teleport(BodySlot& b, const Vector3& position, const Quaternion& rotation, bool move);
  void BodyTransformWritten(BodyId id);

  // --- Colliders ------------------------------------------------------------------------
  ColliderId CreateCollider(Collider& owner, float friction, float restitution);
  void DestroyCollider(ColliderId id);
  void SetColliderWanted(ColliderId id, bool wanted);
  void ColliderGeometryChanged(ColliderId id);
  void SetColliderMaterial(ColliderId id, float friction, float restitution);
  void ColliderTransformWritten(ColliderId id);
  bool ColliderInWorld(ColliderId id);

  // --- World ----------------------------------------------------------------------------
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);
  std::array<std::uint32_t, kLayerCount>& collisionMatrix() { return matrix_; }
  const std::array<std::uint32_t, kLayerCount>& collisionMatrix() const { return matrix_; }

  // Applies pending creations, removals and rebuilds; does nothing inside a step.
  void Flush() {
    if (dirty_ && !stepping_) ApplyPending();
  }
  void Step(float dt);        // stores pre-step velocities, one integration; opens the step
  void ReportContacts();      // compares this step's touching pairs with the last step's
  void SyncTransforms();      // body poses into their objects' Transforms
  void EndStep();             // closes the step and applies what was deferred

  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    std::uint32_t layerMask, const RigidBody* ignoreBody);

  bool stepping() const { return stepping_; }
  std::int64_t stepCount() const { return stepCount_; }
  int bodiesInWorld() const;
  int staticCollidersInWorld() const;

  // Friction and restitution of one side of a contact (compound child or static collider).
  static void MaterialOf(const btCollisionObject* object, int childIndex, float& friction, float& restitution);

 private:
  // One side of a contact as the game sees it.
  struct PartyView {
    Ref<GameObject> object;
    Ref<RigidBody> body;
    Ref<Collider> collider;
    Vector3 velocity{0.0f};  // before the step
  };
  struct RawPoint {
    Vector3 onA, onB, normalOnB;  // normal points from B toward A
    float distance;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // serials, lower first
  struct Touch {
    PartyView a, b;
    std::vector<RawPoint> points;
    Vector3 impulseOnA{0.0f};
    float deepest = 1e30f;
  };
  enum class Phase { Begin, Stay, End };
  struct Event {
    Phase phase;
    Touch touch;
  };

  void ApplyPending();
  void PlaceCollider(ColliderSlot& c);
  void RemoveStatic(ColliderSlot& c, bool endContacts);
  void AddStatic(ColliderSlot& c);
  void Rebuild(BodySlot& b);
  void AddBody(BodySlot& b);
  void RemoveBody(BodySlot& b, bool endContacts);
  void FreeBody(BodySlot& b);
  void FreeCollider(ColliderSlot& c);
  void SyncFilters();
  void Filter(int layer, int& group, int& mask) const;
  void EndPairsOf(std::uint64_t serial);
  PartyView ViewOf(const Party& p, int childIndex) const;
  ColliderSlot* FindCollider(ColliderId id);
  RigidBody* ResolveBody(const ColliderSlot& c, BodySlot*& slot) const;
  void Deliver(const Event& e) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodySlot>> bodies_;  // id.index - 1
  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<std::uint32_t> freeBodies_, freeColliders_;
  std::uint64_t nextSerial_ = 1;

  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, kLayerCount> matrix_;
  bool dirty_ = false;
  bool stepping_ = false;
  std::int64_t stepCount_ = 0;

  std::vector<BuiltShape> graveyard_;  // shapes a compound may still point at until it is rebuilt
  std::map<PairKey, Touch> touching_;  // the last step's touching pairs
  std::vector<Touch> pendingEnds_;     // pairs whose partner left the world since
};

}  // namespace engine::bullet
