#include "engine/math/euler.h"

#include <gtest/gtest.h>

#include "engine/math/math_expect.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

TEST(Euler, OrderIsRollThenPitchThenYaw) {
  // Roll about z first carries up to -x, then yaw 90 carries -x to +z.
  ExpectVectorNear(EulerToQuaternion({0, 90, 90}) * kVectorUp, kVectorForward, 1e-6f);
  // Pitch leaves x alone, then yaw 90 carries +x to -z.
  ExpectVectorNear(EulerToQuaternion({90, 90, 0}) * kVectorRight, -kVectorForward, 1e-6f);
  const Quaternion q = EulerToQuaternion({10, 20, 30});
  const Quaternion composed =
      AngleAxis(20, kVectorUp) * AngleAxis(10, kVectorRight) * AngleAxis(30, kVectorForward);
  EXPECT_LT(Angle(q, composed), 1e-4f);
}

TEST(Euler, ReadBackLiesInZeroTo360) {
  struct Case { Vector3 in, out; };
  const Case kCases[] = {{{0, 0, 0}, {0, 0, 0}},          {{10, 20, 30}, {10, 20, 30}},
                         {{-10, 0, 0}, {350, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
                         {{45, 370, -30}, {45, 10, 330}}, {{350, 45, 0}, {350, 45, 0}},
                         {{0, 0, 720}, {0, 0, 0}},        {{0, 180, 0}, {0, 180, 0}},
                         {{89.5f, 0, 30}, {89.5f, 0, 30}}, {{-89.5f, 100, 5}, {270.5f, 100, 5}}};
  for (const Case& c : kCases) {
    const Vector3 e = QuaternionToEuler(EulerToQuaternion(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
      // Compare on the circle so that 359.9999 and 0 agree.
      const float d = std::fmod(std::fabs(e[i] - c.out[i]), 360.0f);
      EXPECT_LT(std::min(d, 360.0f - d), 2e-3f) << "in=(" << c.in.x << "," << c.in.y << "," << c.in.z
                                                << ") axis " << i << " got " << e[i];
    }
  }
}

TEST(Euler, GimbalLockPutsTheTurnIntoYaw) {
  struct Case { Vector3 in; float yaw; };
  // Pitch +90: yaw and roll act on one axis with opposite signs; pitch -90: with the same sign.
  const Case kCases[] = {{{90, 30, 0}, 30}, {{90, 30, 20}, 10}, {{-90, 30, 20}, 50}, {{270, 0, 45}, 45}};
  for (const Case& c : kCases) {
    const Quaternion q = EulerToQuaternion(c.in);
    const Vector3 e = QuaternionToEuler(q);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_NEAR(e.y, c.yaw, 1e-3f);
    EXPECT_NEAR(e.x, c.in.x > 0 && c.in.x < 180 ? 90.0f : 270.0f, 1e-3f);
    EXPECT_LT(Angle(EulerToQuaternion(e), q), 1e-2f);
  }
}

TEST(Euler, RoundTripsAnyRotation) {
  // Random orientations, plus pitches crowding the poles where the read-back switches branch.
  Random rng(7);
  for (int i = 0; i < 2000; ++i) {
    Vector3 e(rng.Range(-180.0f, 180.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f));
    if (i % 4 == 0) e.x = (i % 8 == 0 ? 90.0f : -90.0f) + rng.Range(-0.2f, 0.2f);
    const Quaternion q = EulerToQuaternion(e);
    const Vector3 back = QuaternionToEuler(q);
    ASSERT_LT(Angle(EulerToQuaternion(back), q), 0.01f)
        << "e=(" << e.x << "," << e.y << "," << e.z << ") back=(" << back.x << "," << back.y << ","
        << back.z << ")";
  }
}

TEST(Euler, NonFiniteInputGivesIdentity) {
  EXPECT_EQ(AngleAxis(std::numeric_limits<float>::quiet_NaN(), kVectorUp), kQuaternionIdentity);
  EXPECT_EQ(AngleAxis(90.0f, Vector3(std::numeric_limits<float>::infinity(), 0, 0)), kQuaternionIdentity);
  EXPECT_EQ(QuaternionToEuler(Quaternion(0, 0, 0, 0)), kVectorZero);
}

}  // namespace
}  // namespace engine
