#include "game/content/car_mesh.h"

#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace game {

using engine::Color32;
using engine::Vector3;

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kGlass{25, 35, 45, 255};
constexpr Color32 kTrim{28, 28, 30, 255};
constexpr Color32 kHeadLight{250, 245, 220, 255};
constexpr Color32 kTailLight{200, 20, 20, 255};
constexpr Color32 kTyre{22, 22, 22, 255};
constexpr Color32 kRim{190, 192, 196, 255};

// A cross-section of the body at one point along its length.
struct Station {
  float z;       // along the car, m
  float bottom;  // underside height
  float shoulder;  // where the sides start to lean in
  float top;     // height of the upper surface
  float halfWidth;
};

// Eight points around a station, clockwise seen from the front (+z toward the viewer is
// -z for the car): bottom left, bottom right, lower right, shoulder right, top right,
// top left, shoulder left, lower left.
std::array<Vector3, 8> Ring(const Station& s) {
  const float w = s.halfWidth, inset = 0.12f * w, topInset = 0.22f * w;
  return {{{-w + inset, s.bottom, s.z},
           {w - inset, s.bottom, s.z},
           {w, s.bottom + 0.12f, s.z},
           {w, s.shoulder, s.z},
           {w - topInset, s.top, s.z},
           {-w + topInset, s.top, s.z},
           {-w, s.shoulder, s.z},
           {-w, s.bottom + 0.12f, s.z}}};
}

// Adds the quad a-b-c-d with its front facing away from `inside`.
void OutwardQuad(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector3& inside, Color32 colour) {
  Vector3 n = glm::cross(b - a, d - a);
  const Vector3 centre = (a + b + c + d) * 0.25f;
  const bool flip = glm::dot(n, centre - inside) < 0.0f;
  if (flip) n = -n;
  n = engine::Normalize(n);
  const auto ia = m.AddVertex(a, n, colour), ib = m.AddVertex(b, n, colour);
  const auto ic = m.AddVertex(c, n, colour), id = m.AddVertex(d, n, colour);
  if (flip)
    m.AddQuad(ia, id, ic, ib);
  else
    m.AddQuad(ia, ib, ic, id);
}

// Skins consecutive stations; faces 4 and 5 (the top) can go to another mesh.
void Loft(MeshData& sides, MeshData* top, const std::vector<Station>& stations, const Vector3& inside,
          Color32 colour) {
  for (size_t s = 0; s + 1 < stations.size(); ++s) {
    const auto r0 = Ring(stations[s]), r1 = Ring(stations[s + 1]);
    for (size_t k = 0; k < 8; ++k) {
      const size_t k1 = (k + 1) % 8;
      MeshData& target = (top && k == 4) ? *top : sides;
      OutwardQuad(target, r0[k], r0[k1], r1[k1], r1[k], inside, colour);
    }
  }
  // End caps as fans around the ring's middle.
  for (const Station* st : {&stations.front(), &stations.back()}) {
    const auto r = Ring(*st);
    Vector3 mid(0.0f);
    for (const auto& p : r) mid += p / 8.0f;
    for (size_t k = 0; k < 8; ++k) {
      const Vector3 a = r[k], b = r[(k + 1) % 8];
      OutwardQuad(sides, mid, a, b, (b + mid) * 0.5f, inside, colour);
    }
  }
}

}  // namespace

CarBodyMeshes BuildCarBody(const CarMeshSpec& dims) {
  CarBodyMeshes car;
  const float L = dims.length * 0.5f, W = dims.width * 0.5f;
  const Vector3 inside(0.0f, 0.25f, 0.0f);

  // Lower body: boot, waist, bonnet; the top of the bonnet slopes down to the nose.
  const std::vector<Station> body = {
      {-L, -0.05f, 0.30f, 0.42f, W * 0.90f},
      {-L + 0.15f, -0.12f, 0.38f, 0.56f, W * 0.98f},
      {-1.2f, -0.14f, 0.40f, 0.60f, W},
      {0.9f, -0.14f, 0.40f, 0.58f, W},
      {L - 0.35f, -0.12f, 0.34f, 0.48f, W * 0.98f},
      {L - 0.08f, -0.06f, 0.22f, 0.36f, W * 0.92f},
      {L, 0.0f, 0.14f, 0.26f, W * 0.85f},
  };
  Loft(car.paint, nullptr, body, inside, kWhite);

  // The cabin: glass all round, a painted roof on top.
  const std::vector<Station> cabin = {
      {-1.45f, 0.50f, 0.58f, 0.62f, W * 0.86f},
      {-1.05f, 0.55f, 0.70f, 1.04f, W * 0.80f},
      {0.15f, 0.55f, 0.70f, 1.06f, W * 0.80f},
      {0.95f, 0.50f, 0.58f, 0.62f, W * 0.88f},
  };
  Loft(car.glass, &car.paint, cabin, Vector3(0.0f, 0.7f, -0.3f), kGlass);

  // A stripe along the middle of the bonnet, roof and boot, lifted a little off the paint.
  const float sw = 0.16f;
  auto stripe = [&](float z0, float y0, float z1, float y1) {
    OutwardQuad(car.stripe, {-sw, y0 + 0.006f, z0}, {sw, y0 + 0.006f, z0}, {sw, y1 + 0.006f, z1},
                {-sw, y1 + 0.006f, z1}, inside, kWhite);
  };
  stripe(-L + 0.15f, 0.56f, -1.45f, 0.60f);
  stripe(-1.05f, 1.04f, 0.15f, 1.06f);
  stripe(0.95f, 0.59f, L - 0.35f, 0.48f);
  stripe(L - 0.35f, 0.48f, L - 0.08f, 0.36f);

  // Bumpers, sills and the grille.
  AddBox(car.trim, {0.0f, -0.02f, L - 0.02f}, {dims.width * 0.84f, 0.18f, 0.10f}, kTrim);
  AddBox(car.trim, {0.0f, -0.02f, -L + 0.02f}, {dims.width * 0.86f, 0.18f, 0.10f}, kTrim);
  AddBox(car.trim, {0.0f, 0.14f, L - 0.01f}, {dims.width * 0.40f, 0.10f, 0.06f}, kTrim);
  for (float sx : {-1.0f, 1.0f}) {
    AddBox(car.trim, {sx * (W - 0.02f), -0.08f, 0.0f}, {0.06f, 0.10f, 1.5f}, kTrim);
    // Lights: two lamps at each end.
    AddBox(car.lights, {sx * W * 0.62f, 0.20f, L - 0.03f}, {0.34f, 0.10f, 0.08f}, kHeadLight);
    AddBox(car.lights, {sx * W * 0.66f, 0.34f, -L + 0.02f}, {0.36f, 0.10f, 0.06f}, kTailLight);
  }
  return car;
}

MeshData BuildWheel(const CarMeshSpec& dims) {
  MeshData wheel;
  const float r = dims.wheelRadius, w = dims.wheelWidth;
  AddCylinderX(wheel, {0, 0, 0}, r, w, 20, kTyre, kTyre);
  // The rim: a lighter disc just outside both side walls, with five spokes over it.
  for (float sx : {-1.0f, 1.0f}) {
    AddCylinderX(wheel, {sx * (w * 0.5f + 0.004f), 0, 0}, r * 0.66f, 0.006f, 20, kRim, kRim);
    for (int k = 0; k < 5; ++k) {
      const float a = 2.0f * engine::kPi * static_cast<float>(k) / 5.0f;
      const Vector3 dir(0.0f, std::cos(a), std::sin(a));
      const Vector3 c = Vector3(sx * (w * 0.5f + 0.012f), 0, 0) + dir * (r * 0.33f);
      // A spoke: a thin box along dir.
      const Vector3 across = glm::cross(Vector3(1, 0, 0), dir);
      const Vector3 h = dir * (r * 0.30f), q = across * 0.03f, t(0.008f, 0, 0);
      const Vector3 corners[4] = {c - h - q, c + h - q, c + h + q, c - h + q};
      const Color32 spoke{70, 72, 76, 255};
      OutwardQuad(wheel, corners[0] + t * sx, corners[1] + t * sx, corners[2] + t * sx, corners[3] + t * sx,
                  {0, 0, 0}, spoke);
    }
  }
  return wheel;
}

}  // namespace game
