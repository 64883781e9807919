/*
 * Fixes the rotation conventions and the degenerate cases of the quaternion and matrix helpers.
 * The first test ties the axes and turn directions to glm, and the later ones build their expected
 * rotations on AngleAxis, so if that test fails, look there first. Rotations are mostly compared
 * by the angle between them or by what they do to the axes, because a quaternion and its negative
 * turn vectors alike. Exact equality is kept for results that must be a given value, such as the
 * identity fallback or landing on a target.
 */
#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include "engine/math/euler.h"
#include "engine/math/math_expect.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// Same rotation (q and -q are the same rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float tolDegrees = 1e-3f) {
  EXPECT_LT(Angle(a, b), tolDegrees) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z
                                     << ") b=(" << b.w << "," << b.x << "," << b.y << "," << b.z << ")";
}

TEST(Rotation, GlmAngleAxisIsLeftHandedInOurAxes) {
  // glm's right-handed formulas read in x right, y up, z forward: a positive turn about an
  // axis is clockwise seen from the axis' tip. That is the world's convention.
  const float quarter = glm::radians(90.0f);
  ExpectVectorNear(glm::angleAxis(quarter, kVectorUp) * kVectorForward, kVectorRight);  // yaw: +z to +x
  ExpectVectorNear(glm::angleAxis(quarter, kVectorRight) * kVectorForward, -kVectorUp);  // pitch: nose down
  ExpectVectorNear(glm::angleAxis(quarter, kVectorForward) * kVectorRight, kVectorUp);   // roll: +x to +y
  ExpectVectorNear(glm::angleAxis(quarter, kVectorUp) * kVectorRight, -kVectorForward);
  // Our AngleAxis is glm's in degrees.
  ExpectVectorNear(AngleAxis(90.0f, kVectorUp) * kVectorForward, kVectorRight);
  // The axis may have any length; it is normalised before use, so (0, 5, 0) acts as straight up.
  ExpectVectorNear(AngleAxis(90.0f, Vector3(0, 5, 0)) * kVectorForward, kVectorRight);
  // A zero axis has no direction, so the identity comes back instead of NaN.
  EXPECT_EQ(AngleAxis(90.0f, kVectorZero), kQuaternionIdentity);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
  // The last direction is almost straight down, but still far enough from the up axis to use it.
  const Vector3 kForwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0.01f, -1, 0}};
  for (const Vector3& f : kForwards) {
    const Quaternion q = LookRotation(f, kVectorUp);
    ExpectVectorNear(q * kVectorForward, glm::normalize(f));
    // Checking right as well as forward fixes the whole orientation; forward alone would leave any
    // roll about it unseen.
    ExpectVectorNear(q * kVectorRight, glm::normalize(glm::cross(kVectorUp, f)));
    EXPECT_GT((q * kVectorUp).y, 0.0f) << "up flipped for f=" << f.x << "," << f.y << "," << f.z;
  }
  ExpectSameRotation(LookRotation(kVectorRight), AngleAxis(90.0f, kVectorUp));
  ExpectSameRotation(LookRotation(kVectorForward), kQuaternionIdentity);
}

TEST(Rotation, LookRotationSafeForZeroAndParallel) {
  EXPECT_EQ(LookRotation(kVectorZero, kVectorUp), kQuaternionIdentity);
  // A length of 1e-6 is treated as no direction at all.
  EXPECT_EQ(LookRotation(Vector3(1e-6f, 0, 0), kVectorUp), kQuaternionIdentity);
  struct Case { Vector3 forward, up; };
  // Here up is parallel to forward, opposite to it or zero, so their cross product is zero and
  // gives no right axis. The expected result is then the shortest arc from +z to the wanted
  // direction.
  const Case kCases[] = {{{0, 1, 0}, {0, 1, 0}}, {{0, -2, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}},
                         {{0, 0, -1}, {0, 0, 1}}, {{0, 3, 0}, {0, -1, 0}}};
  for (const Case& c : kCases) {
    const Quaternion q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    ExpectVectorNear(q * kVectorForward, glm::normalize(c.forward));
    ExpectSameRotation(q, FromToRotation(kVectorForward, c.forward));
  }
  // Straight up: the shortest arc is a pitch of -90 degrees.
  ExpectSameRotation(LookRotation(kVectorUp, kVectorUp), AngleAxis(-90.0f, kVectorRight));
}

TEST(Rotation, FromToRotationTakesShortestArc) {
  struct Case { Vector3 from, to; float degrees; };
  // Opposite vectors have a zero cross product and no unique axis, yet must still turn by 180.
  // Lengths do not matter. In the last row the dot is 2 and the lengths multiply to about 8.573,
  // so the angle is acos(0.2333), about 76.51 degrees.
  const Case kCases[] = {{{0, 0, 1}, {1, 0, 0}, 90},    {{0, 0, 2}, {0, 0, 5}, 0},
                         {{0, 0, 1}, {0, 0, -1}, 180},  {{1, 0, 0}, {-1, 0, 0}, 180},
                         {{0, 1, 0}, {0, -1, 0}, 180},  {{1, 2, 3}, {-2, 0.5f, 1}, 76.50946f}};
  for (const Case& c : kCases) {
    const Quaternion q = FromToRotation(c.from, c.to);
    ExpectVectorNear(q * glm::normalize(c.from), glm::normalize(c.to));
    EXPECT_NEAR(Angle(kQuaternionIdentity, q), c.degrees, 1e-3f);  // no turn beyond the arc
  }
  EXPECT_EQ(FromToRotation(kVectorZero, kVectorUp), kQuaternionIdentity);
}

TEST(Rotation, RotateTowardsStepsAndLandsExactly) {
  const Quaternion to = AngleAxis(90.0f, kVectorUp);
  const Quaternion step = RotateTowards(kQuaternionIdentity, to, 30.0f);
  ExpectSameRotation(step, AngleAxis(30.0f, kVectorUp));
  // The turn left is 90, so a step of 90.5 returns the target itself, bit for bit. The loop below
  // depends on that to end.
  EXPECT_EQ(RotateTowards(kQuaternionIdentity, to, 90.5f), to);
  EXPECT_EQ(RotateTowards(kQuaternionIdentity, to, 1000.0f), to);
  EXPECT_EQ(RotateTowards(to, to, 0.0f), to);
  Quaternion q = kQuaternionIdentity;
  int steps = 0;
  while (q != to && steps < 100) {
    q = RotateTowards(q, to, 7.0f);
    ++steps;
  }
  EXPECT_EQ(q, to);
  EXPECT_EQ(steps, 13);  // 12 x 7 = 84, the 13th lands
}

TEST(Rotation, SlerpAndNlerpTakeShortWayWithClampedT) {
  const Quaternion a = kQuaternionIdentity;
  const Quaternion b = AngleAxis(90.0f, kVectorUp);
  ExpectSameRotation(Slerp(a, b, 0.5f), AngleAxis(45.0f, kVectorUp));
  ExpectSameRotation(Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Slerp(a, b, -1.0f), a);
  // Without the clamp, t = 2 carries on past the 90 degree end to 180.
  ExpectSameRotation(SlerpUnclamped(a, b, 2.0f), AngleAxis(180.0f, kVectorUp));
  // 270 degrees is -90 the short way.
  ExpectSameRotation(Slerp(a, AngleAxis(270.0f, kVectorUp), 0.5f), AngleAxis(-45.0f, kVectorUp));
  // Nlerp negates b when the dot is negative: -b is the same rotation as b.
  const Quaternion n = Nlerp(a, -b, 0.5f);
  EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
  ExpectSameRotation(n, AngleAxis(45.0f, kVectorUp));
  // The rotation check cannot see the sign of a quaternion, so this shows separately that the
  // result stays on the same side as a.
  EXPECT_GT(n.w, 0.0f);
  ExpectSameRotation(Nlerp(a, b, 3.0f), b);
  ExpectSameRotation(Nlerp(a, b, -3.0f), a);
}

TEST(Rotation, AngleBetweenRotationsAndVectors) {
  struct Case { Quaternion b; float degrees; };
  // The angle is that of the shorter way, so 270 reads as 90, and a negated quaternion gives the
  // same angle. For 0.01 degrees the dot rounds to 1 in float, and an arccosine of it would give
  // 0.
  const Case kCases[] = {{kQuaternionIdentity, 0},
                         {AngleAxis(90, kVectorUp), 90},
                         {AngleAxis(270, kVectorUp), 90},
                         {AngleAxis(180, kVectorRight), 180},
                         {-AngleAxis(30, kVectorForward), 30},
                         {AngleAxis(0.01f, kVectorUp), 0.01f}};
  for (const Case& c : kCases) EXPECT_NEAR(Angle(kQuaternionIdentity, c.b), c.degrees, 1e-3f);
  EXPECT_NEAR(Angle(AngleAxis(10, kVectorUp), AngleAxis(-20, kVectorUp)), 30.0f, 1e-4f);
  EXPECT_NEAR(Angle(kVectorRight, kVectorForward), 90.0f, 1e-5f);
  EXPECT_NEAR(Angle(kVectorRight, -kVectorRight), 180.0f, 1e-5f);
  // 1e-4 radians is 0.0057296 degrees; the cosine of that also rounds to 1 in float, so this needs
  // a method that stays accurate for small angles.
  EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)), 0.0057296f, 1e-6f);
  EXPECT_EQ(Angle(kVectorZero, kVectorUp), 0.0f);
}

TEST(Rotation, InverseUndoesRotation) {
  const Quaternion q = EulerToQuaternion({20, 30, 40});
  ExpectSameRotation(q * Inverse(q), kQuaternionIdentity);
  ExpectVectorNear(Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
  // A zero quaternion has no inverse, and dividing by its length would give NaN, so the identity
  // is returned.
  EXPECT_EQ(Inverse(Quaternion(0, 0, 0, 0)), kQuaternionIdentity);
  EXPECT_EQ(Normalize(Quaternion(0, 0, 0, 0)), kQuaternionIdentity);
  EXPECT_EQ(Normalize(Quaternion(2, 0, 0, 0)), kQuaternionIdentity);
}

TEST(Rotation, TrsMatrixAppliesScaleThenRotationThenTranslation) {
  const Vector3 pos(1, 2, 3), scale(2, 3, 4), p(1, 1, 1);
  const Quaternion rot = AngleAxis(90.0f, kVectorUp);
  const Matrix4x4 m = TRS(pos, rot, scale);
  // The scaled point is (2, 3, 4). Yaw 90 takes +z to +x and +x to -z, giving (4, 3, -2), and the
  // translation makes it (5, 5, 1). Rotating before scaling would give a different point, because
  // the scale is uneven.
  ExpectVectorNear(MultiplyPoint3x4(m, p), rot * (p * scale) + pos);
  ExpectVectorNear(MultiplyPoint(m, p), rot * (p * scale) + pos);
  // A direction ignores the translation, so this stops at (4, 3, -2).
  ExpectVectorNear(MultiplyVector(m, p), rot * (p * scale));
  ExpectVectorNear(MultiplyPoint3x4(m, kVectorForward), Vector3(5, 2, 3));  // z scaled 4, turned to +x, moved
  ExpectVectorNear(MultiplyPoint(Inverse(m), MultiplyPoint(m, p)), p);
  // A projective matrix divides by w.
  Matrix4x4 proj(1.0f);
  // This entry makes w equal to 2 for every point, so (2, 4, 6) comes out halved.
  proj[3][3] = 2.0f;
  ExpectVectorNear(MultiplyPoint(proj, Vector3(2, 4, 6)), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
