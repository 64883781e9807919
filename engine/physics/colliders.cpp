/*
 * Connects collider components to the physics server. Awake registers the collider and stores the
 * id that later lifecycle and change calls pass on; without a PhysicsWorld, world_ stays null and
 * those calls do nothing. Setters check their input, store it in the component and then tell the
 * server, so values set before Awake are simply kept. The shape itself is not built here:
 * GeometryChanged just reports that the stored values differ.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

constexpr float kMinSize = 0.001f;  // metres

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// NaN and infinity keep the old value; anything else is made positive and at least 1 mm.
bool Sanitize(float in, float& out) {
  // Tested first because `out` is often the live member: a refused value must leave it untouched.
  // -2 becomes 2, and 0 becomes 0.001.
  if (!std::isfinite(in)) return false;
  out = std::max(std::fabs(in), kMinSize);
  return true;
}

}  // namespace

// --- Collider -------------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other), friction_(other.friction_), bounciness_(other.bounciness_) {}

Collider::~Collider() = default;

void Collider::Awake() {
  world_ = engine().GetSystem<PhysicsWorld>();
  if (!world_) {
    LogWarning(std::string(TypeName()) + " on '" + gameObject().name() +
               "': the engine has no PhysicsWorld; nothing collides with it");
    return;
  }
  // Passes the current surface values, so changes made before Awake reach the server.
  id_.id = world_->internal().CreateCollider(*this, friction_, bounciness_);
  WatchTransform(true);
}

void Collider::OnEnable() {
  if (world_) world_->internal().SetColliderWanted(id_.id, true);
}

void Collider::OnDisable() {
  if (world_) world_->internal().SetColliderWanted(id_.id, false);
}

void Collider::OnDestroy() {
  if (world_) world_->internal().DestroyCollider(id_.id);
}

void Collider::OnTransformWritten() {
  if (world_) world_->internal().ColliderTransformWritten(id_.id);
}

void Collider::GeometryChanged() {
  if (world_) world_->internal().ColliderGeometryChanged(id_.id);
}

void Collider::SetFriction(float friction) {
  // The negated comparison also catches NaN. Negative values are ignored, not clamped, and there
  // is no upper limit.
  if (!(friction >= 0.0f) || !std::isfinite(friction)) return;
  friction_ = friction;
  if (world_) world_->internal().SetColliderMaterial(id_.id, friction_, bounciness_);
}

void Collider::SetBounciness(float bounciness) {
  // Only NaN needs refusing, since clamp would let it through; infinity becomes 1 and -0.5 becomes
  // 0.
  if (std::isnan(bounciness)) return;
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  if (world_) world_->internal().SetColliderMaterial(id_.id, friction_, bounciness_);
}

// Searched on each call, so nothing here needs updating when the object gets a new parent.
RigidBody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<RigidBody>(); }

bool Collider::isInWorld() const { return world_ && world_->internal().ColliderInWorld(id_.id); }

// --- Shapes ---------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& local) {
  if (!Finite(local)) return;
  center_ = local;
  GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  // Collected in a temporary so that one bad side refuses the whole size: (2, NaN, 1) leaves all
  // three old values.
  Vector3 s;
  if (!Sanitize(size.x, s.x) || !Sanitize(size.y, s.y) || !Sanitize(size.z, s.z)) return;
  size_ = s;
  GeometryChanged();
}

void SphereCollider::SetCenter(const Vector3& local) {
  if (!Finite(local)) return;
  center_ = local;
  GeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (!Sanitize(radius, radius_)) return;
  GeometryChanged();
}

void CapsuleCollider::SetCenter(const Vector3& local) {
  if (!Finite(local)) return;
  center_ = local;
  GeometryChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!Sanitize(radius, radius_)) return;
  GeometryChanged();
}

// Not compared with the radius here. The shape builder limits the straight part instead, so radius
// and height can be set in either order.
void CapsuleCollider::SetHeight(float height) {
  if (!Sanitize(height, height_)) return;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // The builder uses this as a vector index, so it must stay within 0 to 2; 7 becomes 2.
  direction_ = std::clamp(axis, 0, 2);
  GeometryChanged();
}

// All or nothing: one bad point keeps the old set. An empty list is accepted and leaves the
// collider without a shape.
bool ConvexHullCollider::SetPoints(std::vector<Vector3> points) {
  if (!std::all_of(points.begin(), points.end(), Finite)) return false;
  points_ = std::move(points);
  GeometryChanged();
  return true;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
  const auto fail = [&](const char* why) {
    LogWarning("MeshCollider on '" + gameObject().name() + "': mesh refused: " + why);
    return false;
  };
  if (indices.size() % 3 != 0) return fail("the index count is not a multiple of three");
  // The vertex count is later handed to Bullet as an int.
  if (vertices.size() > static_cast<size_t>(INT32_MAX)) return fail("too many vertices");
  // Bullet reads vertices through these indices, so each must be in range before the mesh is
  // stored.
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) return fail("an index points past the last vertex");
  if (!std::all_of(vertices.begin(), vertices.end(), Finite)) return fail("a vertex is not a finite number");
  // Stored after the last check, so a refused mesh leaves the previous one in place. Empty lists
  // pass the checks and give no shape.
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  GeometryChanged();
  return true;
}

}  // namespace engine
