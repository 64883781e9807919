#pragma once
// Mesh: vertex streams and triangle lists in sub-meshes, kept on the CPU and
// uploaded to the device at draw time after every change.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/render_types.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  Mesh(const Mesh& other) = default;  // copies the data; the copy gets a device object of its own
  Mesh& operator=(const Mesh& other) = default;

  std::string name;

  // --- Streams: every stream that is set must have vertexCount() entries to be drawn.
  void SetVertices(std::span<const Vector3> positions);
  void SetNormals(std::span<const Vector3> normals);
  void SetTangents(std::span<const Vector4> tangents);
  void SetColors(std::span<const Color> colors);  // clamped to 0..1 and stored as bytes
  void SetColors32(std::span<const Color32> colors);
  void SetUv(int channel, std::span<const Vector2> uvs);  // channel 0 or 1; others are ignored
  const std::vector<Vector3>& vertices() const { return positions_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  const std::vector<Color32>& colors32() const { return colors_; }
  const std::vector<Vector2>& uv(int channel) const { return channel == 1 ? uv1_ : uv0_; }
  int vertexCount() const { return static_cast<int>(positions_.size()); }

  // --- Triangles: three indices per triangle, clockwise seen from the front.
  void SetSubMeshCount(int count);  // at least 1; drops the lists beyond count
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0);  // grows the sub-mesh count
  const std::vector<std::uint32_t>& triangles(int subMesh = 0) const;  // empty for an unknown sub-mesh
  std::size_t indexCount() const;  // over all sub-meshes

  // Removes every stream and triangle (the sub-mesh count goes back to 1).
  void Clear();

  // --- Bounds: computed from the positions unless given.
  Bounds bounds() const;
  void SetBounds(const Bounds& bounds);  // kept until the next RecalculateBounds or Clear
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();

  // Rewritten often (every frame): the device orphans its buffers on upload.
  void MarkDynamic(bool dynamic = true) { dynamic_ = dynamic; }
  bool dynamic() const { return dynamic_; }

  std::uint64_t version() const { return version_; }

 private:
  friend class RenderSystem;
  void Changed(std::uint32_t streams);

  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uv0_;
  std::vector<Vector2> uv1_;
  std::vector<std::vector<std::uint32_t>> subMeshes_{1};
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = false;
  bool boundsGiven_ = false;
  bool dynamic_ = false;
  std::uint64_t version_ = 1;
  std::uint32_t dirtyStreams_ = 0x7F;  // MeshStream bits changed since the last upload
  detail::GpuHandle gpu_;
  // What the last upload made of the data (read by the renderer).
  std::vector<std::uint32_t> uploadedOffsets_;  // first index of each sub-mesh
  int uploadedVertexCount_ = -1;
  bool drawable_ = false;
};

}  // namespace engine
