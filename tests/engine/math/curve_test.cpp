/*
 * Checks that an animation curve evaluates as a plain cubic Hermite between keys and holds the end
 * values outside them. The expected numbers come from the Hermite formula or from straight lines,
 * so they do not depend on the curve's own code. Other tests cover the key list, which must stay
 * sorted by time with no repeated times, because evaluation and the returned indexes rely on that
 * order. The bounce curve is rebuilt for each test that uses it.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The rev limiter's default bounce: up to ~1 at 0.30451, down to ~0 by 0.38.
AnimationCurve BounceCurve() {
  // Fields run time, value, in tangent, out tangent, in weight, out weight. A slope therefore sits
  // on each side of a key, and the segment between two keys uses the left key's out tangent and
  // the right key's in tangent.
  return AnimationCurve{{0.0f, 0.0f, 3.273693f, 3.273693f, 0.0f, 0.3333333f},
                        {0.30451f, 0.9968722f, -0.3152615f, -0.3152615f, 0.03762035f, 0.3333333f},
                        {0.3800983f, 0.00302887f, -13.14812f, -13.14812f, 0.3333333f, 0.0f}};
}

TEST(AnimationCurve, BounceCurveIsPlainHermite) {
  // At a segment's middle the Hermite bases are 1/2, 1/8, 1/2, -1/8, so
  // value = (v0 + v1) / 2 + dt / 8 * (out0 - in1).
  const float mid0 = 0.5f * (0.0f + 0.9968722f) + 0.30451f / 8.0f * (3.273693f + 0.3152615f);
  const float dt1 = 0.3800983f - 0.30451f;
  // The second segment works out as 0.49995 + 0.00945 * 12.83286, about 0.6212.
  const float mid1 = 0.5f * (0.9968722f + 0.00302887f) + dt1 / 8.0f * (-0.3152615f + 13.14812f);
  struct Case { float t, value; };
  // Times before the first key give its value, 0, and a NaN time gives 0 as well.
  const Case kCases[] = {{-1.0f, 0.0f},
                         {0.0f, 0.0f},
                         {0.1f, 0.40652447f},
                         {0.152255f, mid0},  // 0.63504517
                         {0.2f, 0.81654011f},
                         {0.30451f, 0.9968722f},
                         {0.34230415f, mid1},  // 0.62120228
                         {0.37f, 0.15080231f},
                         {0.3800983f, 0.00302887f},
                         {0.5f, 0.00302887f},  // held after the last key
                         {1e9f, 0.00302887f},
                         {kNaN, 0.0f}};
  const AnimationCurve curve = BounceCurve();
  for (const Case& c : kCases) EXPECT_NEAR(curve.Evaluate(c.t), c.value, 2e-6f) << "t=" << c.t;
}

TEST(AnimationCurve, WeightsAreStoredButNotApplied) {
  AnimationCurve heavy = BounceCurve();
  // This is a copy, so changing the weights below leaves the source curve alone; the last check of
  // the test confirms it.
  std::vector<Keyframe> keys = heavy.keys();
  for (Keyframe& k : keys) {
    k.inWeight = 0.9f;
    k.outWeight = 0.05f;
  }
  const AnimationCurve reweighted(keys);
  EXPECT_EQ(reweighted[1].inWeight, 0.9f);
  // Exact equality is right here: if weights play no part, both curves do the same arithmetic.
  for (float t = 0.0f; t < 0.4f; t += 0.01f) EXPECT_EQ(reweighted.Evaluate(t), heavy.Evaluate(t)) << t;
  EXPECT_EQ(heavy[1].inWeight, 0.03762035f);
}

TEST(AnimationCurve, EmptySingleAndPresets) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(kNaN), 0.0f);
  // The tangents of 1 must not extend the curve past its single key, so the value is 7 on both
  // sides.
  const AnimationCurve single{{2.0f, 7.0f, 1.0f, 1.0f}};
  EXPECT_EQ(single.Evaluate(-5.0f), 7.0f);
  EXPECT_EQ(single.Evaluate(50.0f), 7.0f);
  const AnimationCurve one = AnimationCurve::Constant();
  const AnimationCurve line = AnimationCurve::Linear();
  struct Case { float t, constant, linear; };
  constexpr Case kCases[] = {{-1, 1, 0},        {0, 1, 0},         {0.25f, 1, 0.25f},
                             {0.5f, 1, 0.5f},   {0.9f, 1, 0.9f},   {2, 1, 1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(one.Evaluate(c.t), c.constant) << "t=" << c.t;
    EXPECT_NEAR(line.Evaluate(c.t), c.linear, 1e-6f) << "t=" << c.t;
  }
  // The end points are given in reverse time order. The line through (0, 0) and (2, 10) has slope
  // 5, so time 0.5 gives 2.5.
  EXPECT_NEAR(AnimationCurve::Linear(2.0f, 10.0f, 0.0f, 0.0f).Evaluate(0.5f), 2.5f, 1e-5f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesBadKeys) {
  AnimationCurve c;
  // AddKey returns the index where the key lands: 1.0 goes in at 0, then 0.0 goes in before it at
  // 0, then 0.5 lands between them at 1.
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(0.5f, 5.0f), 1);
  EXPECT_EQ(c.AddKey(0.5f, 6.0f), -1);  // a key has that time
  EXPECT_EQ(c.AddKey(kNaN, 1.0f), -1);
  EXPECT_EQ(c.AddKey(kInf, 1.0f), -1);
  EXPECT_EQ(c.AddKey(2.0f, kNaN), -1);
  // This is an ASSERT because the indexing below needs three keys.
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c[1].time, 0.5f);
  EXPECT_EQ(c[2].time, 1.0f);
  // Keys given out of order are sorted; repeated times are dropped.
  const AnimationCurve shuffled{{1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 5.0f}, {0.5f, 0.5f}};
  ASSERT_EQ(shuffled.length(), 3);
  // The first key given for a repeated time wins, so time 1 keeps value 1 and not 5.
  EXPECT_EQ(shuffled[2].value, 1.0f);
  EXPECT_FALSE(c.RemoveKey(3));
  EXPECT_FALSE(c.RemoveKey(-1));
  EXPECT_TRUE(c.RemoveKey(1));
  EXPECT_EQ(c.length(), 2);
  // Keys at 0 and 1 remain. Moving the first to time 3 puts it behind the other, hence the new
  // index 1.
  EXPECT_EQ(c.MoveKey(0, {3.0f, 2.0f}), 1);
  EXPECT_EQ(c[1].time, 3.0f);
  EXPECT_EQ(c.MoveKey(0, {3.0f, 9.0f}), -1);  // collides; the old key stays
  EXPECT_EQ(c[0].time, 1.0f);
  EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurve, SmoothTangentsUseNeighbourSlopes) {
  // The segment slopes are 2 and 0.5. End keys take their one segment's slope, while the middle
  // key takes the slope between its neighbours, (3 - 0) / (3 - 0) = 1, not the average 1.25.
  AnimationCurve c{{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 3.0f}};
  c.SmoothAllTangents();
  struct Case { int key; float slope; };
  constexpr Case kCases[] = {{0, 2.0f}, {1, 1.0f}, {2, 0.5f}};
  for (const Case& k : kCases) {
    EXPECT_EQ(c[k.key].inTangent, k.slope) << "key " << k.key;
    EXPECT_EQ(c[k.key].outTangent, k.slope) << "key " << k.key;
    // Smoothing also resets the weights to a third.
    EXPECT_EQ(c[k.key].inWeight, 1.0f / 3.0f);
  }
  AnimationCurve lone{{0.0f, 4.0f, 9.0f, 9.0f}};
  lone.SmoothTangents(0);
  // With no neighbour there is no slope, so the tangent of 9 is replaced by 0.
  EXPECT_EQ(lone[0].outTangent, 0.0f);
  lone.SmoothTangents(5);  // out of range: nothing happens
  // Smooth tangents on a straight line reproduce the line.
  AnimationCurve straight{{0.0f, 0.0f}, {1.0f, 3.0f}, {2.0f, 6.0f}};
  straight.SmoothAllTangents();
  EXPECT_NEAR(straight.Evaluate(0.25f), 0.75f, 1e-6f);
  EXPECT_NEAR(straight.Evaluate(1.6f), 4.8f, 1e-5f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
  // Feeding an infinite slope into the Hermite formula would give infinity or NaN. The segment
  // instead holds the left key's value, 1, right up to the next key's time, where it jumps to 5.
  const AnimationCurve step{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}};
  EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(step.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

}  // namespace
}  // namespace engine
