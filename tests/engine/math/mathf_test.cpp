/*
 * Fixes the edge behaviour of the scalar and vector helpers: rounding, clamping, interpolation,
 * angles, remainders, normalising and damped motion. Most tests walk a table that mixes ordinary
 * inputs with NaN, infinities, zero lengths and integer limits, because callers depend on a
 * defined result there. Movement helpers are run in loops that feed each result back in, as a game
 * would frame by frame, to show that they arrive and do not pass the target. SmoothDamp also keeps
 * its velocity in a variable that the caller owns and passes in again on the next step.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Mathf, RoundGoesHalfToEven) {
  struct Case { float in; float out; };
  // 0.49999997 is the largest float below one half. Adding 0.5 and taking the floor would give 1,
  // because the sum rounds up to 1.0. The sign of the zero for -0.5 is not checked, as -0 and 0
  // compare equal.
  constexpr Case kCases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},  {-0.5f, -0.0f},
                             {-1.5f, -2.0f}, {-2.5f, -2.0f}, {127.5f, 128.0f}, {0.49999997f, 0.0f},
                             {3.7f, 4.0f},   {-3.7f, -4.0f}};
  for (const Case& c : kCases) EXPECT_EQ(Round(c.in), c.out) << "in=" << c.in;
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
}

TEST(Mathf, FloatToIntTruncatesClampsAndZeroesNaN) {
  struct Case { float in; int out; };
  // A cast from an out-of-range float to int is undefined in C++, so the limits must be handled
  // first. 2147483648 is one above INT_MAX and clamps, while 2147483520, the next float below it,
  // fits and passes unchanged.
  const Case kCases[] = {{kNaN, 0},          {kInf, INT_MAX},        {-kInf, INT_MIN},
                         {3e9f, INT_MAX},    {-3e9f, INT_MIN},       {2147483648.0f, INT_MAX},
                         {-2147483648.0f, INT_MIN}, {2147483520.0f, 2147483520}, {2.9f, 2},
                         {-2.9f, -2},        {-0.5f, 0}};
  for (const Case& c : kCases) EXPECT_EQ(FloatToInt(c.in), c.out) << "in=" << c.in;
  // Truncation would turn -0.5 into 0, so floor has to round before converting.
  EXPECT_EQ(FloorToInt(-0.5f), -1);
  EXPECT_EQ(CeilToInt(-0.5f), 0);
  EXPECT_EQ(RoundToInt(kNaN), 0);
}

TEST(Mathf, ClampLowerBoundWinsAndNaNGivesLower) {
  struct Case { float x, lo, hi, out; };
  // With the bounds reversed as 3 and 1, both 5 and 0 give 3. A NaN value gives the lower bound,
  // while a NaN upper bound leaves 0.5 as it is.
  const Case kCases[] = {{5, 3, 1, 3},   {0, 3, 1, 3},      {kNaN, 0, 1, 0},  {kNaN, -2, 1, -2},
                         {2, 0, 1, 1},   {-1, 0, 1, 0},     {0.5f, 0, 1, 0.5f}, {kInf, 0, 1, 1},
                         {-kInf, 0, 1, 0}, {0.5f, 0, kNaN, 0.5f}};
  for (const Case& c : kCases) {
    EXPECT_EQ(Clamp(c.x, c.lo, c.hi), c.out) << "x=" << c.x << " lo=" << c.lo << " hi=" << c.hi;
  }
  EXPECT_EQ(Clamp(5, 3, 1), 3);
  EXPECT_EQ(Clamp01(kNaN), 0.0f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
}

TEST(Mathf, LerpClampsTUnlessUnclamped) {
  EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  // A NaN t behaves like 0, following the clamp rule that NaN gives the lower bound.
  EXPECT_EQ(Lerp(2.0f, 4.0f, kNaN), 2.0f);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
  EXPECT_EQ(Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 3.0f), Vector3(2, 4, 6));
  EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
  EXPECT_EQ(Lerp(Vector4(0), Vector4(4), -2.0f), Vector4(0));
  EXPECT_EQ(LerpUnclamped(Vector3(0, 0, 0), Vector3(1, 2, 3), 2.0f), Vector3(2, 4, 6));
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 2.0f), Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(LerpUnclamped(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(2, 2, 2, 2));
}

TEST(Mathf, InverseLerpIsClampedAndGuarded) {
  EXPECT_EQ(InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
  // A falling range works too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
  EXPECT_EQ(InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
  EXPECT_EQ(InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
  // Equal ends would divide 0 by 0, so the result is fixed at 0.
  EXPECT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

TEST(Mathf, MoveTowardsLandsExactlyOnTarget) {
  struct Case { float current, target, step; };
  // 0.1 has no exact binary form, so repeated adding would drift past 0.7 without meeting it. The
  // last step must return the target itself, not a sum.
  constexpr Case kCases[] = {{0.0f, 1.0f, 0.3f}, {0.0f, -1.0f, 0.3f}, {0.1f, 0.7f, 0.1f},
                             {5.0f, 5.0f, 0.0f}, {100.0f, 0.3f, 7.0f}};
  for (const Case& c : kCases) {
    float x = c.current;
    int steps = 0;
    // The loop ends on exact equality; the cap turns a miss into a failed check instead of a hang.
    while (x != c.target && steps < 1000) {
      const float next = MoveTowards(x, c.target, c.step);
      ASSERT_LE(std::fabs(c.target - next), std::fabs(c.target - x)) << "moved away";
      x = next;
      ++steps;
    }
    EXPECT_EQ(x, c.target) << "from " << c.current << " by " << c.step;
  }
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 2.0f), 2.0f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, 10.0f), 10.0f);
  EXPECT_EQ(MoveTowards(0.0f, 10.0f, -2.0f), -2.0f);  // a negative step moves away
}

TEST(Mathf, MoveTowardsVectorLandsExactly) {
  Vector3 p(0, 0, 0);
  const Vector3 target(3, 4, 0);
  // The target is 5 away, so four unit steps leave 1 and the fifth has to land exactly.
  for (int i = 0; i < 4; ++i) p = MoveTowards(p, target, 1.0f);
  EXPECT_NEAR(glm::length(target - p), 1.0f, 1e-5f);
  p = MoveTowards(p, target, 1.0f);
  EXPECT_EQ(p, target);
  // Already at the target, the direction has zero length, and dividing by it would give NaN.
  EXPECT_EQ(MoveTowards(target, target, 0.0f), target);
  EXPECT_EQ(MoveTowards(Vector2(1, 1), Vector2(1, 1.5f), 0.5f), Vector2(1, 1.5f));
  EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(0, 4), 1.0f), Vector2(0, 1));
}

TEST(Mathf, DeltaAngleLiesInHalfOpenRange) {
  struct Case { float a, b, out; };
  // Exactly half a turn reports +180 either way round, since -180 is outside the range. 181
  // becomes -179. The tiny negative angle guards against wrapping by adding 360, which would round
  // to a full turn.
  constexpr Case kCases[] = {{0, 180, 180},  {180, 0, 180},   {0, -180, 180}, {10, 350, -20},
                             {350, 10, 20},  {0, 540, 180},   {0, -190, 170}, {0, 720.5f, 0.5f},
                             {0, 0, 0},      {0, 181, -179},  {0, -1e-7f, 0}, {-720, 90, 90}};
  for (const Case& c : kCases) {
    const float d = DeltaAngle(c.a, c.b);
    EXPECT_NEAR(d, c.out, 1e-4f) << "a=" << c.a << " b=" << c.b;
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
  }
  // The results are not wrapped back below 360. From 350 the short way to 10 is +20, so the goal
  // becomes 370 and a step of 30 stops there.
  EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  EXPECT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 370.0f);
  EXPECT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(Mathf, RepeatPingPongAndRemainders) {
  struct Case { float t, len, out; };
  // Repeat takes away whole lengths, rounded down: -0.5 with length 2 gives 1.5, and 1 with length
  // -3 gives 1 - 3 = -2. For -1e-9 the sum would round to 360, which lies outside the range, so 0
  // is expected. A zero length or non-finite time also gives 0.
  const Case kRepeat[] = {{-1, 360, 359}, {720, 360, 0},  {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},
                          {3, 0, 0},      {kNaN, 360, 0}, {kInf, 360, 0},  {1, -3, -2},
                          {-1e-9f, 360, 0}};
  for (const Case& c : kRepeat) {
    const float r = Repeat(c.t, c.len);
    EXPECT_EQ(r, c.out) << "t=" << c.t << " len=" << c.len;
    // EXPECT_EQ treats -0 and 0 as equal, so the sign bit needs its own check.
    EXPECT_FALSE(std::signbit(r) && r == 0.0f) << "negative zero for t=" << c.t;
  }
  // The full cycle is twice the length: with length 2, time 3 is on the way back down at 1.
  const Case kPingPong[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {-1, 2, 1}, {5, 0, 0}};
  for (const Case& c : kPingPong) EXPECT_EQ(PingPong(c.t, c.len), c.out) << "t=" << c.t;
  // FMod keeps the sign of the dividend, unlike Repeat, which gives 359 for the same input.
  EXPECT_EQ(FMod(-1.0f, 360.0f), -1.0f);
  EXPECT_EQ(FMod(7.0f, 3.0f), 1.0f);

  struct IntCase { int a, m, out; };
  // The result takes the sign of the divisor, so 5 mod -4 is -3. INT_MIN with -1 needs care,
  // because the built-in remainder is undefined when the quotient overflows, and a zero divisor
  // gives 0.
  constexpr IntCase kFloorMod[] = {{-1, 4, 3}, {5, 4, 1},  {4, 4, 0},  {-4, 4, 0},  {-5, 4, 3},
                                   {5, -4, -3}, {-5, -4, -1}, {7, 0, 0}, {INT_MIN, -1, 0}, {INT_MIN, 3, 1}};
  for (const IntCase& c : kFloorMod) EXPECT_EQ(FloorMod(c.a, c.m), c.out) << c.a << " mod " << c.m;
}

TEST(Mathf, SignAndSignOr) {
  struct Case { float x, sign, signOrOne; };
  // The second function swaps a zero sign for the fallback; NaN counts as zero in both.
  const Case kCases[] = {{-2, -1, -1}, {0, 0, 1}, {-0.0f, 0, 1}, {3, 1, 1}, {kNaN, 0, 1}, {-kInf, -1, -1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(Sign(c.x), c.sign) << "x=" << c.x;
    EXPECT_EQ(SignOr(c.x, 1.0f), c.signOrOne) << "x=" << c.x;
  }
}

TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
  // The allowed gap grows with the values: 0.5 passes at a million, while 0.00001 fails at 1. Next
  // to 0 even 1e-10 is too far.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Approximately(0.0f, 1e-10f));
}

TEST(Mathf, SafeDivideGivesInstantResultForBadDivisors) {
  struct Case { float n, d, out; };
  // Just the divisor 2 is positive and finite; the others, negative and infinite ones included,
  // give the fallback 9.
  const Case kCases[] = {{1, 2, 0.5f}, {1, 0, 9}, {1, -0.0f, 9}, {1, -1, 9}, {1, kNaN, 9}, {1, kInf, 9}};
  for (const Case& c : kCases) EXPECT_EQ(SafeDivide(c.n, c.d, 9.0f), c.out) << "d=" << c.d;
}

TEST(Mathf, NormalizeGivesZeroForTinyOrBadVectors) {
  struct Case { Vector3 in, out; };
  // A length of 1e-5 counts as zero and 2e-5 does not. Squaring 3e30 overflows a float, so the
  // large row fails if the length is taken directly in float.
  const Case kCases[] = {{{0, 0, 0}, {0, 0, 0}},         {{1e-5f, 0, 0}, {0, 0, 0}},
                         {{2e-5f, 0, 0}, {1, 0, 0}},     {{3, 4, 0}, {0.6f, 0.8f, 0}},
                         {{kNaN, 1, 0}, {0, 0, 0}},      {{3e30f, 4e30f, 0}, {0.6f, 0.8f, 0}},
                         {{kInf, 0, 0}, {0, 0, 0}}};
  for (const Case& c : kCases) {
    const Vector3 n = Normalize(c.in);
    EXPECT_NEAR(n.x, c.out.x, 1e-6f);
    EXPECT_NEAR(n.y, c.out.y, 1e-6f);
    EXPECT_NEAR(n.z, c.out.z, 1e-6f);
  }
  EXPECT_EQ(Normalize(Vector2(1e-6f, 0)), Vector2(0, 0));
  EXPECT_EQ(Normalize(Vector4(0, 0, 0, 2)), Vector4(0, 0, 0, 1));
  EXPECT_EQ(SafeNormalize(Vector3(0, 0, 0), kVectorUp), kVectorUp);
  EXPECT_EQ(SafeNormalize(Vector3(0, 0, 5), kVectorUp), kVectorForward);
  EXPECT_EQ(ClampMagnitude(Vector3(0, 3, 4), 1.0f), Vector3(0, 0.6f, 0.8f));
  EXPECT_EQ(ClampMagnitude(Vector3(0, 0.3f, 0.4f), 1.0f), Vector3(0, 0.3f, 0.4f));
  // The normal need not have unit length. The dot is 4 and the squared length is 4, so (0, 2, 0)
  // is removed. A zero normal leaves the vector unchanged.
  EXPECT_EQ(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(1, 0, 3));
  EXPECT_EQ(ProjectOnPlane(Vector3(1, 2, 3), kVectorZero), Vector3(1, 2, 3));
}

TEST(Mathf, VectorBasicsUseStandardFormulas) {
  EXPECT_EQ(Cross(kVectorRight, kVectorUp), kVectorForward);  // x cross y = z in any handedness
  EXPECT_EQ(Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
  // The root of 4 + 9 + 36 is 7, which keeps the expected values exact.
  EXPECT_EQ(Magnitude(Vector3(2, 3, 6)), 7.0f);
  EXPECT_EQ(SqrMagnitude(Vector3(2, 3, 6)), 49.0f);
  EXPECT_EQ(Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  constexpr float kDt = 0.02f;
  constexpr float kSmoothTimes[] = {0.0f, 0.05f, 0.3f, 1.0f};
  for (const float smoothTime : kSmoothTimes) {
    float x = 0.0f, v = 0.0f;
    // Runs for about ten smooth times plus ten steps, so T = 0.3 gets about 160. The floor of 0.02
    // keeps T = 0 from having too few.
    const int steps = static_cast<int>(10.0f * std::max(smoothTime, 0.02f) / kDt) + 10;
    for (int i = 0; i < steps; ++i) {
      const float next = SmoothDamp(x, 10.0f, v, smoothTime, kDt);
      // Together the two checks prove that no step goes back or passes the target.
      ASSERT_GE(next, x) << "T=" << smoothTime << " step " << i;
      ASSERT_LE(next, 10.0f) << "T=" << smoothTime << " step " << i;
      x = next;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f) << "T=" << smoothTime;
  }
  // The minimum smooth time makes T = 0 all but instant.
  float v = 0.0f;
  EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, v, 0.0f, kDt), 10.0f, 1e-3f);
}

// Convergence alone would pass with many damping curves; this pins the exact one. Here e is about
// 0.6703, so the position is about 0.0616 and the velocity about 1.0725.
TEST(Mathf, SmoothDampFirstStepMatchesClosedForm) {
  // T = 0.5, dt = 0.1: omega = 4, x = 0.4, e = 1 / (1.4 + 0.0768 + 0.01504).
  const double e = 1.0 / (1.0 + 0.4 + 0.48 * 0.16 + 0.235 * 0.064);
  float v = 0.0f;
  const float out = SmoothDamp(0.0f, 1.0f, v, 0.5f, 0.1f);
  // change = -1, temp = -0.4: out = 1 + (-1.4) e, v = (0 + 1.6) e.
  EXPECT_NEAR(out, 1.0 - 1.4 * e, 1e-6);
  EXPECT_NEAR(v, 1.6 * e, 1e-6);
}

TEST(Mathf, SmoothDampGuardsOvershootAndBadSteps) {
  float v = 100.0f;  // far too fast toward the target
  // At speed 100 a step of 0.02 could cover 2 units, past the target at 1. The result snaps to the
  // target and the velocity is cleared, so that the next call does not carry on beyond it.
  EXPECT_EQ(SmoothDamp(0.0f, 1.0f, v, 0.3f, 0.02f), 1.0f);
  EXPECT_EQ(v, 0.0f);
  v = 3.0f;
  // With no time elapsed nothing may change, including the stored velocity. A NaN step is treated
  // the same way.
  EXPECT_EQ(SmoothDamp(2.0f, 5.0f, v, 0.3f, 0.0f), 2.0f);
  EXPECT_EQ(v, 3.0f);
  EXPECT_EQ(SmoothDamp(2.0f, 5.0f, v, 0.3f, kNaN), 2.0f);
  EXPECT_EQ(v, 3.0f);
  v = 0.0f;
  EXPECT_TRUE(std::isfinite(SmoothDamp(2.0f, 5.0f, v, kNaN, 0.02f)));
  // A speed limit bounds the distance covered.
  float x = 0.0f;
  v = 0.0f;
  // A hundred steps of 0.02 make 2 seconds, so at a top speed of 1 the distance is about 2 at
  // most; the bounds leave room for the start-up.
  for (int i = 0; i < 100; ++i) x = SmoothDamp(x, 1000.0f, v, 0.5f, 0.02f, 1.0f);
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 2.5f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
  float x = 350.0f, v = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const float next = SmoothDampAngle(x, 10.0f, v, 0.3f, 0.02f);
    ASSERT_GE(next, x);
    // The value climbs through 360 to 370, the same direction as 10, and is not wrapped.
    ASSERT_LE(next, 370.0f);
    x = next;
  }
  EXPECT_NEAR(x, 370.0f, 1e-3f);
}

TEST(Mathf, SmoothDampVectorConvergesWithoutOvershoot) {
  Vector3 p(0, 0, 0), v(0, 0, 0);
  const Vector3 target(3, 0, 4);
  float lastDistance = 5.0f;
  for (int i = 0; i < 200; ++i) {
    p = SmoothDamp(p, target, v, 0.3f, 0.02f);
    const float d = glm::length(target - p);
    ASSERT_LE(d, lastDistance + 1e-6f);
    // The dot turns positive once the point lies beyond the target along the path from the origin.
    // The small slack covers rounding.
    ASSERT_LE(glm::dot(p - target, target), 1e-4f) << "passed the target";
    lastDistance = d;
  }
  EXPECT_LT(lastDistance, 1e-3f);
  // 1000 units a second would overshoot a target 1 unit away, so the vector form must also snap
  // and clear its velocity.
  Vector3 fast(0, 0, 1000);
  EXPECT_EQ(SmoothDamp(Vector3(0, 0, 0), Vector3(0, 0, 1), fast, 0.3f, 0.02f), Vector3(0, 0, 1));
  EXPECT_EQ(fast, kVectorZero);
}

}  // namespace
}  // namespace engine
