/*
 * Turns a collider and its object's scale into a Bullet shape together with the volume, centroid
 * and inertia per kilogram that a body needs. BuildShape picks a builder by the collider's kind,
 * and each builder returns a self-contained BuiltShape without shared state. Scale is baked into
 * sizes and vertices, while the centre is handed on unscaled. A hull without points or a mesh
 * without triangles yields a null shape, which callers must expect.
 */
#include "engine/physics/bullet/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/convert.h"
#include "engine/physics/colliders.h"

namespace engine::bullet {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinExtent = 0.0005f;  // half of the 1 mm the setters allow
constexpr float kHullMargin = 0.01f;   // Bullet's 4 cm default would round small hulls off visibly
// Bullet's quantised tree indexes at most 2^21 triangles per mesh part.
constexpr int kMaxQuantizedTriangles = 1 << 21;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Solid box inertia from full edge lengths, not halves. Edges 1, 2, 3 square to 1, 4, 9 and give
// 13/12, 10/12 and 5/12.
Vector3 BoxUnitInertia(const Vector3& full) {
  const Vector3 s = full * full;
  return Vector3(s.y + s.z, s.x + s.z, s.x + s.y) / 12.0f;
}

BuiltShape Box(const BoxCollider& c, const Vector3& scale) {
  BuiltShape out;
  // Abs keeps a mirroring scale from producing negative extents: size 2 at scale -3 gives a half
  // extent of 3. A scale of 0 ends at kMinExtent, so the box keeps some thickness.
  const Vector3 half = glm::max(0.5f * c.size() * Abs(scale), Vector3(kMinExtent));
  out.shape = std::make_unique<btBoxShape>(ToBt(half));
  out.center = c.center();
  out.volume = 8.0f * half.x * half.y * half.z;
  out.unitInertia = BoxUnitInertia(2.0f * half);
  return out;
}

BuiltShape Sphere(const SphereCollider& c, const Vector3& scale) {
  BuiltShape out;
  const Vector3 s = Abs(scale);
  const float r = std::max(c.radius() * std::max({s.x, s.y, s.z}), kMinExtent);
  out.shape = std::make_unique<btSphereShape>(r);
  out.center = c.center();
  out.volume = 4.0f / 3.0f * kPi * r * r * r;
  out.unitInertia = Vector3(0.4f * r * r);
  return out;
}

BuiltShape Capsule(const CapsuleCollider& c, const Vector3& scale) {
  BuiltShape out;
  const Vector3 s = Abs(scale);
  const int axis = c.direction();
  // The radius follows the larger of the two scales across the axis; the scale along it affects
  // the height alone.
  const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = std::max(c.radius() * across, kMinExtent);
  // Bullet takes the length between the cap centres, not end to end. Radius 0.5 and height 2 at
  // scale (1, 2, 1) along y give 4 - 1 = 3. A height below both caps gives 0, which is a sphere.
  const float h = std::max(c.height() * s[axis] - 2.0f * r, 0.0f);  // the straight part
  if (axis == 0)
    out.shape = std::make_unique<btCapsuleShapeX>(r, h);
  else if (axis == 1)
    out.shape = std::make_unique<btCapsuleShape>(r, h);
  else
    out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
  out.center = c.center();
  const float vc = kPi * r * r * h;
  const float vs = 4.0f / 3.0f * kPi * r * r * r;
  // The minimum radius keeps this above zero, which the mass fractions below divide by.
  out.volume = vc + vs;
  // A cylinder and two half spheres, per kilogram of the whole.
  const float mc = vc / out.volume, ms = vs / out.volume;
  const float alongAxis = mc * r * r / 2.0f + ms * 0.4f * r * r;
  // The h terms move the half spheres from the middle out to the ends of the cylinder. With h = 0
  // both results reduce to a sphere's 0.4 * r * r.
  const float acrossAxis =
      mc * (h * h / 12.0f + r * r / 4.0f) + ms * (0.4f * r * r + h * h / 4.0f + 3.0f / 8.0f * h * r);
  out.unitInertia = Vector3(acrossAxis);
  out.unitInertia[axis] = alongAxis;
  return out;
}

BuiltShape Hull(const ConvexHullCollider& c, const Vector3& scale) {
  BuiltShape out;
  if (c.points().empty()) return out;
  auto hull = std::make_unique<btConvexHullShape>();
  Vector3 lo(1e30f), hi(-1e30f);
  for (const Vector3& p : c.points()) {
    const Vector3 q = p * scale;
    // false postpones the bounds update, which recalcLocalAabb then does once for all points.
    hull->addPoint(ToBt(q), false);
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  // The hull's mass is taken as that of its bounding box, as Bullet does.
  const Vector3 size = hi - lo;
  out.centroid = 0.5f * (lo + hi);
  out.volume = size.x * size.y * size.z;
  out.unitInertia = BoxUnitInertia(size);
  out.shape = std::move(hull);
  return out;
}

BuiltShape Mesh(const MeshCollider& c, const Vector3& scale) {
  BuiltShape out;
  // Set before the early return, so an empty mesh is still marked as concave.
  out.concave = true;
  const int triangles = c.triangleCount();
  if (triangles == 0 || c.vertices().empty()) return out;
  auto mesh = std::make_unique<MeshStorage>();
  mesh->vertices.reserve(c.vertices().size() * 3);
  for (const Vector3& v : c.vertices()) {
    const Vector3 q = v * scale;
    mesh->vertices.insert(mesh->vertices.end(), {q.x, q.y, q.z});
  }
  // A mirroring scale turns the triangles inside out; swap two corners to keep their front.
  const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
  const auto& src = c.indices();
  mesh->indices.resize(static_cast<size_t>(triangles) * 3);
  for (size_t t = 0; t < static_cast<size_t>(triangles); ++t) {
    // Under a mirroring scale, corners 0, 1, 2 are stored as 0, 2, 1.
    mesh->indices[t * 3] = static_cast<int>(src[t * 3]);
    mesh->indices[t * 3 + 1] = static_cast<int>(src[t * 3 + (mirrored ? 2 : 1)]);
    mesh->indices[t * 3 + 2] = static_cast<int>(src[t * 3 + (mirrored ? 1 : 2)]);
  }
  // Bullet keeps raw pointers into both vectors, so they must be complete by now and not be
  // resized later. MeshStorage sits on the heap, so moving the BuiltShape leaves those addresses
  // valid.
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      triangles, mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(c.vertices().size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(float)));
  // The second argument turns on the compressed tree; meshes at or above the limit use the
  // uncompressed one.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), triangles < kMaxQuantizedTriangles);
  out.mesh = std::move(mesh);
  return out;
}

}  // namespace

// The casts rely on kind() matching the concrete class. A value outside the enum falls through to
// an empty BuiltShape.
BuiltShape BuildShape(const Collider& collider, const Vector3& scale) {
  switch (collider.kind()) {
    case ColliderKind::Box: return Box(static_cast<const BoxCollider&>(collider), scale);
    case ColliderKind::Sphere: return Sphere(static_cast<const SphereCollider&>(collider), scale);
    case ColliderKind::Capsule: return Capsule(static_cast<const CapsuleCollider&>(collider), scale);
    case ColliderKind::ConvexHull: return Hull(static_cast<const ConvexHullCollider&>(collider), scale);
    case ColliderKind::Mesh: return Mesh(static_cast<const MeshCollider&>(collider), scale);
  }
  return {};
}

}  // namespace engine::bullet
