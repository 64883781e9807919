/*
 * Copies vertex and triangle data out of the caller's spans and notes what the device has to be
 * sent again. A stream setter replaces the old contents, then calls Changed, which raises the
 * version and adds the stream's bit to a mask. Bounds are lazy: new positions only mark them
 * stale, and the next bounds() call scans the positions unless a box was given. Stream lengths are
 * not compared here, so streams can be set in any order.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/color.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {

// triangles() returns a reference, so a bad index needs a list that outlives the call.
const std::vector<std::uint32_t> kNoTriangles;

}  // namespace

void Mesh::Changed(std::uint32_t streams) {
  ++version_;
  // Bits are added, not assigned, so several changes between two uploads are all remembered.
  dirtyStreams_ |= streams;
  if (streams & kStreamPositions) {
    boundsDirty_ = !boundsGiven_;
  }
}

void Mesh::SetVertices(std::span<const Vector3> positions) {
  // The span must not point into positions_ itself, as assign cannot read from the vector it
  // overwrites; the other streams have the same rule.
  positions_.assign(positions.begin(), positions.end());
  Changed(kStreamPositions);
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  normals_.assign(normals.begin(), normals.end());
  Changed(kStreamNormals);
}

void Mesh::SetTangents(std::span<const Vector4> tangents) {
  tangents_.assign(tangents.begin(), tangents.end());
  Changed(kStreamTangents);
}

void Mesh::SetColors(std::span<const Color> colors) {
  colors_.resize(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i)
    colors_[i] = ToColor32(colors[i]);
  Changed(kStreamColors);
}

void Mesh::SetColors32(std::span<const Color32> colors) {
  colors_.assign(colors.begin(), colors.end());
  Changed(kStreamColors);
}

void Mesh::SetUv(int channel, std::span<const Vector2> uvs) {
  if (channel == 0) {
    uv0_.assign(uvs.begin(), uvs.end());
    Changed(kStreamUv0);
  } else if (channel == 1) {
    uv1_.assign(uvs.begin(), uvs.end());
    Changed(kStreamUv1);
  }
}

void Mesh::SetSubMeshCount(int count) {
  // A count of 0 or less becomes 1 and the top is 65536; added sub-meshes start empty, kept ones
  // retain their lists.
  subMeshes_.resize(static_cast<std::size_t>(std::clamp(count, 1, 1 << 16)));
  Changed(kStreamIndices);
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh) {
  if (subMesh < 0 || subMesh >= (1 << 16)) return;
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  // A trailing partial triangle cannot be drawn; drop it.
  const std::size_t n = indices.size() - indices.size() % 3;
  // With 8 indices n is 6, so the last two are left out.
  subMeshes_[static_cast<std::size_t>(subMesh)].assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(n));
  Changed(kStreamIndices);
}

const std::vector<std::uint32_t>& Mesh::triangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::size_t Mesh::indexCount() const {
  std::size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return n;
}

void Mesh::Clear() {
  positions_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv0_.clear();
  uv1_.clear();
  subMeshes_.assign(1, {});
  boundsGiven_ = false;
  bounds_ = {};
  boundsDirty_ = false;
  Changed(kStreamAll);
}

Bounds Mesh::bounds() const {
  if (boundsDirty_) {
    boundsDirty_ = false;
    if (positions_.empty()) {
      bounds_ = {};
    } else {
      // lowest() is the most negative float; min() would be the smallest positive one and give a
      // wrong top corner for all-negative positions.
      Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
      for (const Vector3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      bounds_ = Bounds::FromMinMax(lo, hi);
    }
  }
  return bounds_;
}

void Mesh::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  boundsGiven_ = true;
  boundsDirty_ = false;
}

void Mesh::RecalculateBounds() {
  boundsGiven_ = false;
  boundsDirty_ = true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(positions_.size(), Vector3(0.0f));
  const std::size_t count = positions_.size();
  for (const auto& list : subMeshes_) {
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      const std::uint32_t a = list[t], b = list[t + 1], c = list[t + 2];
      // One index out of range skips the whole triangle, so a list may be set before its vertices.
      if (a >= count || b >= count || c >= count) continue;
      // Clockwise front faces in a left-handed world: (b - a) x (c - a) points to the front.
      const Vector3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
      // The cross product's length is twice the triangle's area, so summing it unnormalised gives
      // large faces more weight. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1): length 1 for an
      // area of 0.5.
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (Vector3& v : n) {
    const float len = glm::length(v);
    // Vertices without triangles, or whose faces cancel out, get an up vector instead of a
    // division by almost zero.
    v = len > 1e-12f ? v / len : Vector3(0.0f, 1.0f, 0.0f);
  }
  normals_ = std::move(n);
  Changed(kStreamNormals);
}

}  // namespace engine
