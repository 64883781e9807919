/*
 * Builds simple solid shapes as indexed triangle lists. Positions, normals, colours and uvs are
 * parallel arrays that grow together, and triangles refer to them by index, so a vertex must be
 * added before its index is known. The shape functions append to the mesh they are given, which
 * lets several shapes share one mesh. A triangle's front is the side that cross(b - a, c - a)
 * points to, and every shape here winds its triangles to agree with its normals. Vertices are
 * repeated wherever a normal, colour or uv has to differ at the same position.
 */
#include "game/content/mesh_data.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace game {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// Pushes to all four arrays at once, which keeps them the same length; the returned index stays
// valid because vertices are only ever appended here.
std::uint32_t MeshData::AddVertex(const Vector3& p, const Vector3& n, Color32 c, const Vector2& uv) {
  positions.push_back(p);
  normals.push_back(n);
  colours.push_back(c);
  uvs.push_back(uv);
  return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// Splits the quad along the diagonal b-d. Both triangles keep the winding of the corners, so
// passing them in reverse order turns the whole quad over.
void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // a-b-c-d around the edge with the front given by cross(b - a, d - a).
  AddTriangle(a, b, d);
  AddTriangle(b, c, d);
}

void MeshData::Append(const MeshData& other) {
  // Must be read before the positions are inserted, since the other mesh's indices count from its
  // own first vertex: with 24 vertices already here, its index 5 becomes 29.
  const auto base = static_cast<std::uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  colours.insert(colours.end(), other.colours.begin(), other.colours.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

namespace {

// One face of a box: the quad spanned by u and v around centre, facing n.
void AddFace(MeshData& m, const Vector3& centre, const Vector3& n, const Vector3& u, const Vector3& v, Color32 c) {
  // Order the corners so that cross(b - a, d - a) points along n.
  Vector3 du = u, dv = v;
  // Swapping the two spans reverses their cross product. For the -x face of a box, y cross z gives
  // +x, so they are swapped; the uv axes swap along with them.
  if (glm::dot(glm::cross(du, dv), n) < 0.0f) std::swap(du, dv);
  const auto a = m.AddVertex(centre - du - dv, n, c, {0, 0});
  const auto b = m.AddVertex(centre + du - dv, n, c, {1, 0});
  const auto cc = m.AddVertex(centre + du + dv, n, c, {1, 1});
  const auto d = m.AddVertex(centre - du + dv, n, c, {0, 1});
  // cross(b - a, d - a) = cross(2du, 2dv), along n.
  m.AddQuad(a, b, cc, d);
}

}  // namespace

// Each face gets its own four corners so that its normal stays flat, giving 24 vertices and 36
// indices per box. The spans are half sizes, as AddFace steps both ways from the face centre.
void AddBox(MeshData& m, const Vector3& centre, const Vector3& size, Color32 colour) {
  const Vector3 h = size * 0.5f;
  AddFace(m, centre + Vector3(h.x, 0, 0), {1, 0, 0}, {0, h.y, 0}, {0, 0, h.z}, colour);
  AddFace(m, centre - Vector3(h.x, 0, 0), {-1, 0, 0}, {0, h.y, 0}, {0, 0, h.z}, colour);
  AddFace(m, centre + Vector3(0, h.y, 0), {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z}, colour);
  AddFace(m, centre - Vector3(0, h.y, 0), {0, -1, 0}, {h.x, 0, 0}, {0, 0, h.z}, colour);
  AddFace(m, centre + Vector3(0, 0, h.z), {0, 0, 1}, {h.x, 0, 0}, {0, h.y, 0}, colour);
  AddFace(m, centre - Vector3(0, 0, h.z), {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0}, colour);
}

void AddCylinderX(MeshData& m, const Vector3& centre, float radius, float width, int segments, Color32 side,
                  Color32 cap) {
  if (segments < 3) segments = 3;
  const float hw = width * 0.5f;
  std::vector<std::uint32_t> left, right;
  // The loop runs one step past the last segment, so the seam has two sets of vertices in the same
  // place, one with u = 0 and one with u = 1. Without the second set the last segment would run
  // the texture backwards.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
    // This unit vector serves as both the direction from the axis and the smooth side normal.
    const Vector3 n(0.0f, std::cos(a), std::sin(a));
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    left.push_back(m.AddVertex(centre + Vector3(-hw, 0, 0) + n * radius, n, side, {0, u}));
    right.push_back(m.AddVertex(centre + Vector3(hw, 0, 0) + n * radius, n, side, {1, u}));
  }
  for (int i = 0; i < segments; ++i) {
    // cross(tangent, +x) points outward.
    m.AddQuad(left[i], left[i + 1], right[i + 1], right[i]);
  }
  // The caps need rims of their own, because their normals point along x while the side's point
  // outward.
  for (float sx : {-1.0f, 1.0f}) {
    const Vector3 n(sx, 0, 0);
    const auto c = m.AddVertex(centre + Vector3(sx * hw, 0, 0), n, cap, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(segments);
      const Vector3 r(0.0f, std::cos(a), std::sin(a));
      ring.push_back(m.AddVertex(centre + Vector3(sx * hw, 0, 0) + r * radius, n, cap,
                                 {0.5f + 0.5f * r.z, 0.5f + 0.5f * r.y}));
    }
    for (int i = 0; i < segments; ++i) {
      const Vector3 e1 = m.positions[ring[i]] - m.positions[c];
      const Vector3 e2 = m.positions[ring[i + 1]] - m.positions[c];
      // The ring turns the same way at both ends, but the caps face opposite ways, so one of them
      // needs its triangles reversed.
      if (glm::dot(glm::cross(e1, e2), n) > 0.0f)
        m.AddTriangle(c, ring[i], ring[i + 1]);
      else
        m.AddTriangle(c, ring[i + 1], ring[i]);
    }
  }
}

// The sphere is centred on the origin, with rows running from the +y pole to the -y pole. Setting
// inward flips both the normals and the winding, for a sphere seen from inside.
void AddSphere(MeshData& m, float radius, int rings, int segments, Color32 colour, bool inward) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (int r = 0; r <= rings; ++r) {
    const float polar = engine::kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float az = 2.0f * engine::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 n(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
      m.AddVertex(n * radius, inward ? -n : n, colour,
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  // A row holds segments + 1 vertices because the seam is doubled. With 8 segments a row is 9
  // long, so the vertex below index 3 is index 12.
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + 1, c = a + row + 1, d = a + row;
      // Pick the winding from the geometry so the front faces the chosen side.
      const Vector3 centre = (m.positions[a] + m.positions[c]) * 0.5f;
      Vector3 e1 = m.positions[b] - m.positions[a], e2 = m.positions[d] - m.positions[a];
      // In the first row a and b both sit on the pole, so their edge has no length and the cross
      // product would be zero. The diagonal to c stands in and gives the same facing.
      if (glm::length(e1) < 1e-6f) e1 = m.positions[c] - m.positions[a];  // the pole rows
      // As the centre of the sphere is the origin, the midpoint of the quad's diagonal also serves
      // as its outward direction.
      const bool facesOut = glm::dot(glm::cross(e1, e2), centre) > 0.0f;
      if (facesOut != inward)
        m.AddQuad(a, b, c, d);
      else
        m.AddQuad(a, d, c, b);
    }
}

}  // namespace game
