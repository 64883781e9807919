#pragma once
// Bullet shapes built from collider components, with the volume and inertia the body needs.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/types.h"

namespace engine {
class Collider;
}

namespace engine::bullet {

// The arrays a triangle mesh shape points into; they live as long as the shape.
struct MeshStorage {
  std::vector<float> vertices;  // x, y, z per vertex, scale applied
  std::vector<int> indices;     // three per triangle
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct BuiltShape {
  std::unique_ptr<MeshStorage> mesh;        // declared first: outlives the shape that reads it
  std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide with (empty mesh or hull)
  Vector3 center{0.0f};        // shape origin in the collider's local space, before scale
  Vector3 centroid{0.0f};      // centre of volume relative to the shape origin, shape axes
  float volume = 0.0f;         // m³
  Vector3 unitInertia{0.0f};   // inertia per kg about the centroid, shape axes
  bool concave = false;        // a triangle mesh: static only
};

// scale: the object's lossy scale, baked into the shape's size.
BuiltShape BuildShape(const Collider& collider, const Vector3& scale);

}  // namespace engine::bullet
