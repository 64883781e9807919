#pragma once
// Colliders: the shapes that collide and that rays hit. A collider on an object with a RigidBody,
// or on a descendant without a body of its own, is part of that body's shape; any other collider
// is static. Sizes are in the object's local axes and metres, and follow the object's scale.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/physics_ids.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

enum class ColliderKind { Box, Sphere, Capsule, ConvexHull, Mesh };

// The common part of every collider: surface values, its body, its place in the world.
// The `enabled` flag takes a collider out of the world.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);  // copies the settings, not the server object
  ~Collider() override;

  virtual ColliderKind kind() const = 0;

  float friction() const { return friction_; }
  void SetFriction(float friction);  // >= 0; a contact uses sqrt(a * b) of the two colliders
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);  // 0..1; a contact uses the larger of the two

  RigidBody* attachedRigidbody() const;  // nearest body on this object or its ancestors; null if static
  bool isInWorld() const;                // colliding and hit by rays now
  ColliderId colliderId() const { return id_.id; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformWritten() override;

 protected:
  void GeometryChanged();  // the shape is rebuilt before the next step or query

 private:
  PhysicsWorld* world_ = nullptr;  // servers outlive every component
  OwnedId<ColliderId> id_;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
};

// A box of `size` centred at `center`.
class BoxCollider final : public Collider {
  CS_COMPONENT(BoxCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::Box; }
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& local);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);  // metres; each side at least 1 mm

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

// A sphere; its radius follows the largest axis of the object's scale.
class SphereCollider final : public Collider {
  CS_COMPONENT(SphereCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::Sphere; }
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& local);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // metres; at least 1 mm

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
};

// A capsule along one local axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
  CS_COMPONENT(CapsuleCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::Capsule; }
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& local);
  float radius() const { return radius_; }
  void SetRadius(float radius);  // metres; at least 1 mm
  float height() const { return height_; }
  void SetHeight(float height);  // metres, end to end; never below 2 * radius in effect
  int direction() const { return direction_; }
  void SetDirection(int axis);  // 0 x, 1 y, 2 z; others are clamped

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The convex hull of a set of local points.
class ConvexHullCollider final : public Collider {
  CS_COMPONENT(ConvexHullCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::ConvexHull; }
  const std::vector<Vector3>& points() const { return points_; }
  bool SetPoints(std::vector<Vector3> points);  // false (and unchanged) if any point is not finite

 private:
  std::vector<Vector3> points_;
};

// A static triangle mesh (ground, walls). A triangle's front side is the one from which its
// vertices run clockwise (left-handed world); rays pass through it from behind. A mesh under a
// RigidBody takes no part (meshes never move).
class MeshCollider final : public Collider {
  CS_COMPONENT(MeshCollider)
 public:
  ColliderKind kind() const override { return ColliderKind::Mesh; }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  // Three indices a triangle. False (and unchanged) when the index count is not a multiple of
  // three, an index is out of range or a vertex is not finite.
  bool SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);

 private:
  std::vector<Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
