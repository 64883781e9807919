/*
 * Turns a fixed ring of control points into a circuit: a spline is sampled densely, resampled at
 * even spacing, and the resulting centre line gives directions, curvature and distances. Those
 * arrays must be complete before any geometry is laid, since run-off widths come from the
 * curvature, and strips and walls are placed sideways from the forward vectors. Strips and walls
 * read the same edge widths, so they meet. Position queries then measure against the stored centre
 * line.
 */
#include "game/content/test_track.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace game {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// Control points of the loop on the ground (x right, z forward), driven in this order.
const Vector2 kControl[] = {
    {0, -110}, {0, 40},    {14, 110},   {70, 150},  {135, 135}, {160, 80},  {128, 35},
    {140, -15}, {185, -55}, {180, -125}, {130, -160}, {60, -175}, {15, -160},
};

// Centripetal Catmull-Rom through p1..p2, t in [0, 1].
Vector2 CatmullRom(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t) {
  // Knots advance by the square root of the distance. The floor keeps neighbouring knots at least
  // about 0.01 apart, so coincident points cannot cause a division by zero below.
  auto knot = [](float ti, const Vector2& a, const Vector2& b) {
    return ti + std::sqrt(std::max(glm::length(b - a), 1e-4f));
  };
  const float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  // Maps t onto the middle knot span, so t = 0 gives p1 and t = 1 gives p2.
  const float u = t1 + (t2 - t1) * t;
  const Vector2 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
  const Vector2 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
  const Vector2 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
  const Vector2 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
  const Vector2 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
  return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

std::vector<Vector2> DenseLoop() {
  constexpr int n = static_cast<int>(std::size(kControl));
  std::vector<Vector2> dense;
  for (int i = 0; i < n; ++i) {
    const Vector2& p0 = kControl[(i + n - 1) % n];
    const Vector2& p1 = kControl[i];
    const Vector2& p2 = kControl[(i + 1) % n];
    const Vector2& p3 = kControl[(i + 2) % n];
    // k stops short of t = 1 because the next span starts at that point; including it would store
    // each control point twice. 13 spans give 2600 points.
    for (int k = 0; k < 200; ++k) dense.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / 200.0f));
  }
  return dense;
}

// Resamples a closed polyline at even spacing.
std::vector<Vector2> Resample(const std::vector<Vector2>& loop, float spacing) {
  float total = 0.0f;
  for (size_t i = 0; i < loop.size(); ++i) total += glm::length(loop[(i + 1) % loop.size()] - loop[i]);
  // Rounding to a whole count lets the steps close the loop exactly: 101 m at spacing 2 gives 51
  // points, 1.98 m apart.
  const int count = std::max(8, static_cast<int>(std::round(total / spacing)));
  const float step = total / static_cast<float>(count);
  std::vector<Vector2> out;
  out.push_back(loop[0]);
  float carried = 0.0f;  // distance walked since the last output point
  // The size check stops before the point at the full length, which would repeat loop[0].
  for (size_t i = 0; i < loop.size() && static_cast<int>(out.size()) < count; ++i) {
    const Vector2 a = loop[i], b = loop[(i + 1) % loop.size()];
    const float seg = glm::length(b - a);
    float at = step - carried;  // distance along this segment of the next output point
    while (at <= seg && static_cast<int>(out.size()) < count) {
      out.push_back(a + (b - a) * (at / seg));
      at += step;
    }
    // at is already one step past the last output point. With step 2 and carried 0.5, a 4 m
    // segment gets points at 1.5 and 3.5 and carries 0.5 onward; a segment too short for a point
    // just adds its length.
    carried = seg - (at - step);
  }
  return out;
}

Color32 Shade(Color32 c, float f) {
  // Clamped before the cast because a float outside the byte range has no defined conversion.
  // Fractions are cut off: 190 * 0.85 = 161.5 becomes 161.
  auto ch = [f](std::uint8_t v) { return static_cast<std::uint8_t>(engine::Clamp(static_cast<float>(v) * f, 0.0f, 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

constexpr Color32 kTarmac{72, 72, 78, 255};
constexpr Color32 kKerbRed{200, 30, 30, 255};
constexpr Color32 kKerbWhite{235, 235, 235, 255};
constexpr Color32 kGrass{70, 125, 50, 255};
constexpr Color32 kGravel{178, 160, 120, 255};
constexpr Color32 kWall{190, 190, 200, 255};
constexpr Color32 kField{60, 105, 45, 255};

}  // namespace

TestTrack BuildTestTrack(float spacing) {
  TestTrack t;
  const std::vector<Vector2> pts = Resample(DenseLoop(), spacing);
  const size_t n = pts.size();
  for (const Vector2& p : pts) t.centre.emplace_back(p.x, 0.0f, p.y);
  t.forward.resize(n);
  t.curvature.resize(n);
  t.distance.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 prev = t.centre[(i + n - 1) % n], next = t.centre[(i + 1) % n];
    // The direction runs from the previous point to the next, which smooths it across the joint;
    // the modulo wraps both ends of the loop.
    t.forward[i] = engine::Normalize(next - prev);
  }
  for (size_t i = 0; i < n; ++i) {
    const Vector3 f0 = t.forward[(i + n - 1) % n], f1 = t.forward[(i + 1) % n];
    const float turn = std::atan2(glm::cross(f0, f1).y, glm::dot(f0, f1));  // +y: toward +x (right)
    // Turn and distance both span two segments, so their ratio is per metre: on a 50 m radius with
    // 2 m spacing, 0.08 rad over 4 m is 0.02.
    const float ds = glm::length(t.centre[(i + 1) % n] - t.centre[(i + n - 1) % n]);
    t.curvature[i] = ds > 0.0f ? turn / ds : 0.0f;
    // Stored before the segment is added, so distance[0] is 0 and length ends up including the
    // closing segment.
    t.distance[i] = t.length;
    t.length += glm::length(t.centre[(i + 1) % n] - t.centre[i]);
  }

  // Right of travel: cross(up, forward) = +x for forward +z.
  auto right = [&](size_t i) { return engine::Normalize(glm::cross(engine::kVectorUp, t.forward[i])); };

  MeshData tarmac, kerbs, grass, gravel;
  const float road = t.roadHalfWidth, kerbOuter = road + t.kerbWidth, wall = t.wallOffset();
  // On the inside of a corner the run-off stops short of the centre of the turn, so the
  // strips never fold over themselves.
  std::vector<float> leftEdge(n, wall), rightEdge(n, wall);
  for (size_t i = 0; i < n; ++i) {
    float k = 0.0f;  // the tightest curvature nearby
    for (int d = -3; d <= 3; ++d) {
      // Adding n first keeps the unsigned index from going below zero at the start of the loop.
      // Looking three points each way narrows the edge before and after the tightest point too.
      const float kd = t.curvature[(i + n + static_cast<size_t>(d + 3) - 3) % n];
      if (std::fabs(kd) > std::fabs(k)) k = kd;
    }
    // With the default widths the wall is at 18.2 m: a 20 m radius limits the inside to 15 m,
    // while a 10 m radius would give 7.5 and is raised to 8.2, so a metre of run-off remains
    // beyond the kerb.
    const float limit = std::fabs(k) > 0.0f ? std::max(kerbOuter + 1.0f, 0.75f / std::fabs(k)) : wall;
    if (k > 0.0f) rightEdge[i] = std::min(wall, limit);  // turning right: the inside is on the right
    if (k < 0.0f) leftEdge[i] = std::min(wall, limit);
  }
  // Strips between two lateral offsets (negative = left), one quad per centre segment.
  // Offsets of +/-infinity stand for the wall edge on that side.
  auto edge = [&](size_t i, float offset) {
    if (offset == engine::kInfinity) return rightEdge[i];
    if (offset == -engine::kInfinity) return -leftEdge[i];
    return offset;
  };
  auto strip = [&](MeshData& m, size_t i, float a, float b, float y, Color32 c) {
    const size_t j = (i + 1) % n;
    const Vector3 ri = right(i), rj = right(j);
    // The closing segment ends at point 0, whose distance is 0; using the full length keeps the
    // texture coordinate rising instead of running back over the whole lap.
    const float vi = t.distance[i], vj = j == 0 ? t.length : t.distance[j];
    const float ai = edge(i, a), bi = edge(i, b), aj = edge(j, a), bj = edge(j, b);
    // Each quad gets its own four vertices, so neighbouring segments can differ in colour without
    // blending. The uv holds lateral offset and distance, both in metres.
    const auto p0 = m.AddVertex(t.centre[i] + ri * ai + Vector3(0, y, 0), engine::kVectorUp, c, {ai, vi});
    const auto p1 = m.AddVertex(t.centre[i] + ri * bi + Vector3(0, y, 0), engine::kVectorUp, c, {bi, vi});
    const auto p2 = m.AddVertex(t.centre[j] + rj * bj + Vector3(0, y, 0), engine::kVectorUp, c, {bj, vj});
    const auto p3 = m.AddVertex(t.centre[j] + rj * aj + Vector3(0, y, 0), engine::kVectorUp, c, {aj, vj});
    // From a (left) to b (right), then forward: cross(right, forward) points down, so go
    // forward first to face up.
    m.AddQuad(p0, p3, p2, p1);
  };
  for (size_t i = 0; i < n; ++i) {
    const float shade = 0.94f + 0.06f * std::sin(static_cast<float>(i) * 0.7f);
    strip(tarmac, i, -road, road, 0.0f, Shade(kTarmac, shade));
    // Colour follows the distance at the segment's start, so a segment is never split: starts at 0
    // and 2 m are red, 4 m is white.
    const bool red = (static_cast<int>(t.distance[i] / 3.0f) % 2) == 0;
    const Color32 kc = red ? kKerbRed : kKerbWhite;
    strip(kerbs, i, -kerbOuter, -road, 0.03f, kc);
    strip(kerbs, i, road, kerbOuter, 0.03f, kc);
    // Gravel on the outside of the tighter corners, grass everywhere else.
    const float k = t.curvature[i];
    // Tighter than a 70 m radius, judged at this point alone rather than over the neighbourhood
    // used for the edge widths.
    const bool tight = std::fabs(k) > 1.0f / 70.0f;
    MeshData& leftRunOff = tight && k > 0.0f ? gravel : grass;   // turning right: left is outside
    MeshData& rightRunOff = tight && k < 0.0f ? gravel : grass;
    // Comparing addresses tells which mesh was picked, so the colour matches the surface kind.
    strip(leftRunOff, i, -engine::kInfinity, -kerbOuter, -0.01f, &leftRunOff == &gravel ? kGravel : Shade(kGrass, shade));
    strip(rightRunOff, i, kerbOuter, engine::kInfinity, -0.01f, &rightRunOff == &gravel ? kGravel : Shade(kGrass, shade));
  }
  // The local meshes are moved from here on and must not be read again. All four kinds are pushed
  // in this order, even if one is empty.
  t.surfaces.push_back({GroundKind::Tarmac, std::move(tarmac)});
  t.surfaces.push_back({GroundKind::Kerb, std::move(kerbs)});
  t.surfaces.push_back({GroundKind::Grass, std::move(grass)});
  t.surfaces.push_back({GroundKind::Gravel, std::move(gravel)});

  // Walls: both faces of a low barrier at each side's outer edge.
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    for (float side : {-1.0f, 1.0f}) {
      // Multiplying infinity by side selects the left or right wall edge, so the wall follows the
      // run-off where it narrows.
      const Vector3 a = t.centre[i] + right(i) * edge(i, side * engine::kInfinity);
      const Vector3 b = t.centre[j] + right(j) * edge(j, side * engine::kInfinity);
      const Vector3 up(0, t.wallHeight, 0);
      const Vector3 inward = engine::Normalize(-right(i) * side);
      const Color32 c = (i / 4) % 2 ? kWall : Shade(kWall, 0.85f);
      // The two faces need separate vertices because their normals are opposite.
      for (float face : {1.0f, -1.0f}) {
        const Vector3 nrm = inward * face;
        const auto v0 = t.walls.AddVertex(a, nrm, c), v1 = t.walls.AddVertex(b, nrm, c);
        const auto v2 = t.walls.AddVertex(b + up, nrm, c), v3 = t.walls.AddVertex(a + up, nrm, c);
        // Tests whether the order v0, v1, v2, v3 faces along nrm; otherwise the quad is reversed,
        // so winding and normal agree on either side of the track.
        if (glm::dot(glm::cross(b - a, up), nrm) > 0.0f)
          t.walls.AddQuad(v0, v1, v2, v3);
        else
          t.walls.AddQuad(v0, v3, v2, v1);
      }
    }
  }

  // The field: a large square under everything, in tiles so that vertex shading varies.
  const float half = 400.0f, tile = 50.0f;
  // Lies below the run-off at -0.01 and the tarmac at 0, so overlapping surfaces do not share a
  // plane.
  const Vector3 mid(90.0f, -0.03f, -10.0f);
  for (float x = -half; x < half; x += tile)
    for (float z = -half; z < half; z += tile) {
      const float f = 0.92f + 0.08f * std::sin(x * 0.05f + z * 0.031f);
      const Color32 c = Shade(kField, f);
      const auto v0 = t.ground.AddVertex(mid + Vector3(x, 0, z), engine::kVectorUp, c, {x, z});
      const auto v1 = t.ground.AddVertex(mid + Vector3(x, 0, z + tile), engine::kVectorUp, c, {x, z + tile});
      const auto v2 = t.ground.AddVertex(mid + Vector3(x + tile, 0, z + tile), engine::kVectorUp, c, {x + tile, z + tile});
      const auto v3 = t.ground.AddVertex(mid + Vector3(x + tile, 0, z), engine::kVectorUp, c, {x + tile, z});
      t.ground.AddQuad(v0, v1, v2, v3);  // cross(+z, +x) = +y
    }
  return t;
}

// Scans every centre point, comparing squared distances since only their order matters. On a tie
// the lower index wins, and an empty track returns 0.
int TestTrack::NearestIndex(const Vector3& p) const {
  int best = 0;
  float bestD = engine::kInfinity;
  for (size_t i = 0; i < centre.size(); ++i) {
    const float dx = centre[i].x - p.x, dz = centre[i].z - p.z;
    const float d = dx * dx + dz * dz;
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Projects the offset from the centre point onto the right vector, leaving out height. With
// forward along +z, a point 3 m toward +x gives 3. An index out of range gives 0.
float TestTrack::LateralOffset(const Vector3& p, int index) const {
  if (index < 0 || index >= static_cast<int>(centre.size())) return 0.0f;
  const Vector3 r = engine::Normalize(glm::cross(engine::kVectorUp, forward[static_cast<size_t>(index)]));
  const Vector3 d = p - centre[static_cast<size_t>(index)];
  return d.x * r.x + d.z * r.z;
}

// Needs a built track, as front() on an empty vector is undefined.
engine::Quaternion TestTrack::StartRotation() const { return engine::LookRotation(forward.front(), engine::kVectorUp); }

}  // namespace game
