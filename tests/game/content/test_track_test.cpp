/*
 * Builds the test track at several spacings and checks its geometry: a closed centre line, corners
 * wide enough for the walls, no overlapping stretches, and triangles wound to the proper side. The
 * last test fixes the sign of the lateral offset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/content/test_track.h"

namespace {

TEST(TestTrack, IsAClosedEvenlySpacedLoopWithDrivableCorners) {
  const game::TestTrack t = game::BuildTestTrack(2.0f);
  ASSERT_GT(t.centre.size(), 100u);
  EXPECT_GT(t.length, 900.0f);
  EXPECT_LT(t.length, 2000.0f);
  float minRadius = 1e9f;
  for (size_t i = 0; i < t.centre.size(); ++i) {
    // The modulus pairs the last point with the first, so the closing gap is checked like the
    // others.
    const float gap = glm::length(t.centre[(i + 1) % t.centre.size()] - t.centre[i]);
    EXPECT_NEAR(gap, 2.0f, 0.2f) << "at " << i;
    // Curvature is the signed inverse of the radius, so 0.02 means 50 m. Straights have 0 and are
    // skipped to avoid dividing by it.
    if (t.curvature[i] != 0.0f) minRadius = std::min(minRadius, 1.0f / std::fabs(t.curvature[i]));
  }
  // The walls sit 18 m out: tighter corners would fold the inside run-off over itself.
  EXPECT_GT(minRadius, t.wallOffset()) << "tightest corner radius " << minRadius;
}

TEST(TestTrack, NoTwoStretchesOfTrackOverlap) {
  const game::TestTrack t = game::BuildTestTrack(4.0f);
  const size_t n = t.centre.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Takes the shorter way round the loop: with n = 300, points 2 and 298 are 4 steps apart,
      // not 296.
      const size_t apart = std::min(j - i, n - (j - i));
      if (static_cast<float>(apart) * 4.0f < 3.0f * t.wallOffset()) continue;  // neighbours along the loop
      // Two stretches each need their own wall offset, so with walls at 18 m their centre lines
      // must be over 36 m apart.
      EXPECT_GT(glm::length(t.centre[i] - t.centre[j]), 2.0f * t.wallOffset()) << i << " vs " << j;
    }
}

TEST(TestTrack, GroundFacesUpAndWallsFaceBothWays) {
  const game::TestTrack t = game::BuildTestTrack();
  auto faceNormal = [](const game::MeshData& m, size_t tri) {
    const auto& p = m.positions;
    const auto a = p[m.indices[tri * 3]], b = p[m.indices[tri * 3 + 1]], c = p[m.indices[tri * 3 + 2]];
    // The length is left as it is because only the sign is used; a triangle without area gives
    // zero and fails the strict comparisons.
    return glm::cross(b - a, c - a);
  };
  for (const auto& s : t.surfaces) {
    ASSERT_GT(s.mesh.triangleCount(), 0u);
    for (size_t tri = 0; tri < s.mesh.triangleCount(); ++tri) ASSERT_GT(faceNormal(s.mesh, tri).y, 0.0f);
  }
  for (size_t tri = 0; tri < t.ground.triangleCount(); ++tri) ASSERT_GT(faceNormal(t.ground, tri).y, 0.0f);
  for (size_t tri = 0; tri < t.walls.triangleCount(); ++tri) {
    const auto n = faceNormal(t.walls, tri);
    ASSERT_GT(glm::dot(n, t.walls.normals[t.walls.indices[tri * 3]]), 0.0f);
  }
}

TEST(TestTrack, LateralOffsetIsPositiveToTheRightOfTravel) {
  const game::TestTrack t = game::BuildTestTrack();
  const auto right = glm::normalize(glm::cross(engine::kVectorUp, t.forward[0]));
  const int i = t.NearestIndex(t.centre[0] + right * 3.0f);
  EXPECT_NEAR(t.LateralOffset(t.centre[0] + right * 3.0f, i), 3.0f, 0.3f);
  EXPECT_NEAR(t.LateralOffset(t.centre[0] - right * 3.0f, i), -3.0f, 0.3f);
}

}  // namespace
