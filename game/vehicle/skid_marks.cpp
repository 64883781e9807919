/*
 * Keeps tyre marks in a ring of sections, where each section links back to the one before it in
 * the same mark. AddSkidMark fills the next slot and, if there is a link, has WriteQuad stretch a
 * quad from the previous section to the new one in CPU-side arrays. LateUpdate sends those arrays
 * to the mesh when a quad has changed. InitSkidMarks sizes the ring, the arrays and a new mesh
 * together, so it must run before marks can be laid and again for a new maxMarks to resize them.
 */
#include "game/vehicle/skid_marks.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace game {

using engine::Vector3;
using engine::Vector4;

void SkidMarks::SetMinMarkDistance(float d) {
  minMarkDistance = d;
  // The square is kept in step here so that AddSkidMark can compare squared lengths without a
  // root; 0.25 m gives 0.0625.
  minMarkDistanceSq = d * d;
}

std::uint8_t SkidMarks::ChannelByte(float v) {
  // Truncate toward zero and keep the low 8 bits: -0.25 * 255 = -63.75 -> -63 -> 193.
  const float scaled = v * 255.0f;
  // NaN and infinity have no integer value, so they give 0.
  if (!std::isfinite(scaled)) return 0;
  // The clamp keeps the cast defined, as converting a float beyond the integer's range is not.
  const auto whole = static_cast<long long>(engine::Clamp(scaled, -1e9f, 1e9f));
  // Going through unsigned makes a negative number wrap, so the mask yields its two's complement
  // low byte.
  return static_cast<std::uint8_t>(static_cast<unsigned long long>(whole) & 0xFFu);
}

void SkidMarks::Start() { InitSkidMarks(); }

void SkidMarks::OnDestroy() {
  // Another layer may have taken over the shared reference since; only the current holder clears
  // it.
  if (instance.Get() == this) instance = nullptr;
}

void SkidMarks::InitSkidMarks() {
  instance = this;
  const int count = std::max(0, maxMarks);
  const auto slots = static_cast<size_t>(count);
  sections_.assign(slots, SkidMarkSection{});
  mesh_ = std::make_shared<engine::Mesh>("skid marks");
  mesh_->MarkDynamic();
  auto* holder = gameObject().GetComponent<engine::MeshHolder>();
  // A repeated initialisation finds the holder and renderer from the first one and reuses them.
  if (!holder) holder = gameObject().AddComponent<engine::MeshHolder>();
  holder->sharedMesh = mesh_;
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = gameObject().AddComponent<engine::MeshRenderer>();
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  renderer->useLightProbes = false;
  // Marks are laid in world space on top of the ground.
  renderer->worldSpace = true;
  if (material) renderer->SetSharedMaterial(material);
  vertices_.assign(slots * 4, Vector3(0.0f));
  normals_.assign(slots * 4, Vector3(0.0f));
  tangents_.assign(slots * 4, Vector4(0.0f));
  colours_.assign(slots * 4, engine::Color32{0, 0, 0, 0});
  uvs_.assign(slots * 4, engine::Vector2(0.0f));
  // With all six indices of a slot at 0 its triangles have no area, so slots not yet written draw
  // nothing.
  triangles_.assign(slots * 6, 0u);
  // A smaller buffer would leave the write position past its end: start again at the first slot.
  writeSlot_ = 0;
  meshDirty_ = false;
  // The bounds belong to the mesh, and this one is new, so the next upload must set them again.
  boundsSet_ = false;
}

int SkidMarks::AddSkidMarkDefault(const Vector3& point, const Vector3& normal, float intensity, int lastIndex) {
  return AddSkidMark(point, normal, intensity, lastIndex, markWidth, 0.0f, 0.0f);
}

int SkidMarks::AddSkidMark(const Vector3& point, const Vector3& normal, float intensity, int lastIndex, float width,
                           float red, float green) {
  const int count = static_cast<int>(sections_.size());
  if (maxMarks == 0 || count == 0) return writeSlot_;
  if (intensity > 1.0f) intensity = 1.0f;
  // Written as a negated comparison so that NaN is refused along with negative values; zero still
  // lays a section.
  if (!(intensity >= 0.0f)) return -1;
  // A wheel's link from before a re-initialisation may point past the new buffer.
  if (lastIndex < -1 || lastIndex >= count) lastIndex = -1;

  if (lastIndex != -1) {
    const Vector3 d = point - sections_[static_cast<size_t>(lastIndex)].centre;
    // Too short a step keeps the old link, so the wheel's next call measures from the same
    // section. The stored centre is lifted by groundOffset and the point is not: 0.2 m along flat
    // ground gives 0.04 + 0.0004 = 0.0404, below 0.0625, and is skipped.
    if (glm::dot(d, d) < minMarkDistanceSq) return lastIndex;
  }

  const int slot = writeSlot_;
  SkidMarkSection& cur = sections_[static_cast<size_t>(slot)];
  cur.centre = point + normal * groundOffset;
  cur.normal = normal;
  cur.lastIndex = lastIndex;
  cur.width = width;
  cur.colour = {ChannelByte(red), ChannelByte(green), 0, ChannelByte(intensity)};

  if (lastIndex == -1) {
    // The opening section is stored fully transparent. It has no direction yet, so its corners and
    // tangent wait for the section that links to it, and no quad is written.
    cur.colour.a = 0;
  } else {
    SkidMarkSection& prev = sections_[static_cast<size_t>(lastIndex)];
    // Travel along +z over a normal of +y gives -x, so at a width of 0.35 the left corner lies
    // 0.175 m toward -x and the right one as far toward +x.
    const Vector3 across = engine::Normalize(glm::cross(cur.centre - prev.centre, normal));
    cur.leftCorner = cur.centre + across * (width * 0.5f);
    cur.rightCorner = cur.centre - across * (width * 0.5f);
    cur.tangent = Vector4(across, 1.0f);
    if (prev.lastIndex == -1) {
      // The first quad of a mark has no length.
      prev.tangent = cur.tangent;
      prev.leftCorner = cur.leftCorner;
      prev.rightCorner = cur.rightCorner;
    }
    WriteQuad(slot);
  }
  // After the last slot the ring returns to slot 0, and the oldest sections are overwritten first.
  writeSlot_ = (writeSlot_ + 1) % count;
  return slot;
}

// Slot s owns vertices 4s to 4s + 3 and indices 6s to 6s + 5, so slot 3 has vertices 12 to 15 and
// indices 18 to 23. Quads copy their corners instead of sharing them, so one can be rewritten
// without moving its neighbours.
void SkidMarks::WriteQuad(int slot) {
  const SkidMarkSection& cur = sections_[static_cast<size_t>(slot)];
  const int last = cur.lastIndex;
  if (last < 0 || last >= static_cast<int>(sections_.size())) return;
  const SkidMarkSection& prev = sections_[static_cast<size_t>(last)];
  const size_t v = static_cast<size_t>(slot) * 4;
  vertices_[v] = prev.leftCorner;
  vertices_[v + 1] = prev.rightCorner;
  vertices_[v + 2] = cur.leftCorner;
  vertices_[v + 3] = cur.rightCorner;
  normals_[v] = normals_[v + 1] = prev.normal;
  normals_[v + 2] = normals_[v + 3] = cur.normal;
  tangents_[v] = tangents_[v + 1] = prev.tangent;
  tangents_[v + 2] = tangents_[v + 3] = cur.tangent;
  colours_[v] = colours_[v + 1] = prev.colour;
  colours_[v + 2] = colours_[v + 3] = cur.colour;
  uvs_[v] = {0.0f, 0.0f};
  uvs_[v + 1] = {1.0f, 0.0f};
  uvs_[v + 2] = {0.0f, 1.0f};
  uvs_[v + 3] = {1.0f, 1.0f};
  const size_t t = static_cast<size_t>(slot) * 6;
  const auto base = static_cast<std::uint32_t>(v);
  // Both triangles wind the same way round, with their cross product along the ground normal.
  triangles_[t] = base;
  triangles_[t + 1] = base + 2;
  triangles_[t + 2] = base + 1;
  triangles_[t + 3] = base + 2;
  triangles_[t + 4] = base + 3;
  triangles_[t + 5] = base + 1;
  meshDirty_ = true;
}

void SkidMarks::LateUpdate() {
  if (meshDirty_) Upload();
}

void SkidMarks::Upload() {
  meshDirty_ = false;
  if (!mesh_) return;
  mesh_->SetVertices(vertices_);
  mesh_->SetNormals(normals_);
  mesh_->SetTangents(tangents_);
  mesh_->SetTriangles(triangles_);
  mesh_->SetColors32(colours_);
  mesh_->SetUv(0, uvs_);
  if (!boundsSet_) {
    mesh_->SetBounds(engine::Bounds{Vector3(0.0f), Vector3(5000.0f)});  // 10 km a side: never culled
    boundsSet_ = true;
  }
  if (auto* holder = gameObject().GetComponent<engine::MeshHolder>()) holder->sharedMesh = mesh_;
}

}  // namespace game
