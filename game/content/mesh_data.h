#pragma once
// MeshData: vertex and index arrays built in code, before they become an engine mesh.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace game {

struct MeshData {
  std::vector<engine::Vector3> positions;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Color32> colours;
  std::vector<engine::Vector2> uvs;
  std::vector<std::uint32_t> indices;  // triangles; front faces have cross(b - a, c - a) toward the viewer

  std::uint32_t AddVertex(const engine::Vector3& p, const engine::Vector3& n, engine::Color32 c,
                          const engine::Vector2& uv = {0.0f, 0.0f});
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // A quad a-b-c-d given in order around its edge; front is cross(b - a, d - a).
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  void Append(const MeshData& other);
  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
};

// A flat-shaded box centred on `centre` with the given full size.
void AddBox(MeshData& mesh, const engine::Vector3& centre, const engine::Vector3& size, engine::Color32 colour);
// A cylinder along the x axis (a wheel), `segments` around, smooth sides and flat caps.
void AddCylinderX(MeshData& mesh, const engine::Vector3& centre, float radius, float width, int segments,
                  engine::Color32 side, engine::Color32 cap);

// A sphere of `radius` about the origin; inward makes its front faces look inside (a sky dome).
void AddSphere(MeshData& mesh, float radius, int rings, int segments, engine::Color32 colour, bool inward);

}  // namespace game
