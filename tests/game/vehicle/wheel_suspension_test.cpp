/*
 * Checks the wheel geometry, tyre slip and spring maths against values worked out by hand from
 * closed formulas. The first two tests call static functions with plain numbers, while the spring
 * test sets up one object and feeds it a fresh state per case, so no case depends on another.
 */
#include "game/vehicle/wheel_suspension.h"

#include <cmath>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(WheelSuspension, AckermannAngles) {
  // Straight ahead is compared exactly because the cotangent used below has no finite value at
  // zero steer.
  EXPECT_EQ(WheelSuspension::AckermannAngles(0.0f, 1.56f, 2.6f), Vector2(0.0f)) << "exactly zero";
  for (float steer : {5.0f, 20.0f, 30.0f}) {
    const Vector2 right = WheelSuspension::AckermannAngles(steer, 1.56f, 2.6f);
    EXPECT_GT(right.y, right.x) << "the inner (right) wheel turns further, steer " << steer;
    EXPECT_GT(right.x, 0.0f) << steer;
    // Both wheels aim at one turning centre on the rear axle line.
    const float c = 1.0f / std::tan(steer * 3.14159265f / 180.0f);
    // The left wheel's cotangent exceeds the centre one by half the track over the wheelbase: 0.78
    // / 2.6 = 0.3.
    EXPECT_NEAR(1.0f / std::tan(right.x * 3.14159265f / 180.0f) - c, 0.3f, 1e-3f);
    const Vector2 left = WheelSuspension::AckermannAngles(-steer, 1.56f, 2.6f);
    EXPECT_NEAR(left.x, -right.y, 1e-4f) << "mirrored";
    EXPECT_NEAR(left.y, -right.x, 1e-4f) << "mirrored";
  }
}

TEST(WheelSuspension, ContactSlipAngle) {
  struct Case {
    Vector3 v;
    float want;  // degrees
  };
  const float kDeg = 57.29578f;
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, 0.0f},
      {{0.0f, 0.0f, 10.0f}, 0.0f},
      {{1.0f, 0.0f, 10.0f}, -std::atan2(1.0f, 10.0f) * kDeg},
      {{0.5f, 0.0f, 0.0f}, 0.25f * -std::atan2(0.5f, 1.0f) * kDeg},   // forward taken as 1 m/s, faded by 0.5^2
      {{0.3f, 0.0f, -0.4f}, 0.25f * -std::atan2(0.3f, -1.0f) * kDeg},  // |v| = 0.5, backwards
      {{-3.0f, 0.0f, -3.0f}, -std::atan2(-3.0f, -3.0f) * kDeg},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(WheelSuspension::ContactSlipAngle(c.v, glm::length(c.v)), c.want, 1e-3f)
        << c.v.x << "," << c.v.z;
}

TEST(WheelSuspension, SpringStep) {
  WheelSuspension w;
  w.minLength = w.restLength - w.travel;
  w.maxLength = w.restLength + w.travel;
  w.radius = {0.32f, 0.32f, 0.32f, 0.32f};
  struct Case {
    const char* what;
    float hitDistance, upSpeed;
    float length, force;
    bool grounded;
  };
  const float mass = 1200.0f, dt = 0.02f;
  // Stiffness scales compression as a fraction of rest length: 30000 * 0.16 / 0.305 is about
  // 15738.
  const float atMin = 30000.0f * 0.16f / 0.305f;  // spring force at minLength
  const Case cases[] = {
      {"miss", -1.0f, 0.0f, w.maxLength, 0.0f, false},
      {"at rest length", 0.305f + 0.32f, 0.0f, 0.305f, 0.0f, true},
      {"too close, body falling", 0.1f + 0.32f, -2.0f, w.minLength, 2.0f / dt * mass * 0.25f + atMin, true},
      {"too close, body rising", 0.1f + 0.32f, 2.0f, w.minLength, atMin, true},
  };
  for (const Case& c : cases) {
    // Starting grounded at rest length makes the miss case prove that the flag is cleared, and
    // gives the damper a known previous length.
    WheelSuspension::SpringState s{w.restLength, w.restLength, 0.0f, 123.0f, true};
    w.SpringStep(0, {c.hitDistance, c.upSpeed, mass, dt}, s);
    EXPECT_NEAR(s.length, c.length, 1e-5f) << c.what;
    // The damper adds its part for a change of length within the step.
    const float damper = c.hitDistance < 0.0f ? 0.0f : 3000.0f * (w.restLength - s.length) / dt;
    // For the falling case, 30000 to stop a quarter of the mass in one step, 15738 spring and
    // 24000 damper give about 69738.
    EXPECT_NEAR(s.springForce, c.force + damper, 0.5f) << c.what;
    EXPECT_EQ(s.grounded, c.grounded) << c.what;
    if (c.hitDistance < 0.0f) {
      EXPECT_EQ(s.prevLength, w.restLength) << "kept in the air";
    }
  }
}

}  // namespace
}  // namespace game
