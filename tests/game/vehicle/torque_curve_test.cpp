/*
 * Checks how SetInput maps a speed outside the bounds, what Evaluate returns for the parametric
 * shape, and how Start finds the peaks. Tests that skip Start call Prepare once the fields are
 * set. SetInput stores the mapped input, from which Torque and PowerHp are then read; the peak
 * scan goes through the same input and so leaves it at its last sample.
 */
#include "game/vehicle/torque_curve.h"

#include <cmath>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TorqueCurve, InputOutsideTheRangeFollowsItsMode) {
  struct Case {
    CurveRangeMode below, above;
    float in, input;
    bool zeroed;
  };
  // The range is 800 wide. Repeat carries the overshoot round to the other end: 910 is 10 past 900
  // and becomes 110, and 90 is 10 short of 100 and becomes 890.
  const Case cases[] = {
      {CurveRangeMode::Zero, CurveRangeMode::Clamp, 50.0f, 0.0f, true},
      {CurveRangeMode::Clamp, CurveRangeMode::Clamp, 50.0f, 100.0f, false},
      {CurveRangeMode::Clamp, CurveRangeMode::Clamp, 950.0f, 900.0f, false},
      {CurveRangeMode::Clamp, CurveRangeMode::Repeat, 910.0f, 110.0f, false},
      {CurveRangeMode::Repeat, CurveRangeMode::Clamp, 90.0f, 890.0f, false},
      {CurveRangeMode::Clamp, CurveRangeMode::Zero, 901.0f, 0.0f, true},
      {CurveRangeMode::Zero, CurveRangeMode::Zero, 500.0f, 500.0f, false},
  };
  for (const Case& c : cases) {
    ParametricTorqueCurve curve;
    curve.lowerBound = 100.0f;
    curve.upperBound = 900.0f;
    curve.belowRange = c.below;
    curve.aboveRange = c.above;
    curve.Prepare();
    curve.SetInput(c.in);
    EXPECT_NEAR(curve.Input(), c.input, 1e-3f) << "in=" << c.in;
    if (c.zeroed) {
      EXPECT_EQ(curve.Torque(), 0.0f) << "in=" << c.in;
      EXPECT_EQ(curve.PowerHp(), 0.0f) << "in=" << c.in;
    } else {
      EXPECT_GT(curve.Torque(), 0.0f) << "in=" << c.in;
      EXPECT_NEAR(curve.PowerHp(), curve.Torque() * curve.Input() / 746.0f, 1e-3f) << "in=" << c.in;
    }
  }
}

TEST(ParametricTorqueCurve, DefaultsMatchHandComputedPoints) {
  ParametricTorqueCurve curve;
  curve.Prepare();
  struct Case {
    float x, torque;
  };
  // t = 0.95 lies in the fade: m = 0.05, so 400 sin(0.05 pi) cos(pi/2 * 0.5).
  const Case cases[] = {{104.0f, 200.0f},
                        {523.0f, 400.0f},
                        {942.0f, 0.0f},
                        {104.0f + 0.25f * 838.0f, 400.0f * std::sin(3.14159265f / 3.0f)},
                        {104.0f + 0.95f * 838.0f, 400.0f * std::sin(0.05f * 3.14159265f) * std::cos(3.14159265f / 4.0f)}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.x), c.torque, 0.05f) << "x=" << c.x;
}

TEST(ParametricTorqueCurve, FadeStartZeroOrOneSwitchesTheFadeOff) {
  for (float fadeStart : {0.0f, 1.0f}) {
    ParametricTorqueCurve curve;
    curve.fadeStart = fadeStart;
    curve.Prepare();
    EXPECT_NEAR(curve.Evaluate(523.0f), 400.0f, 0.05f) << "fadeStart=" << fadeStart;
    // At t = 0.95 the plain sine gives about 62.6, against about 44.2 with the default fade, so
    // this point shows whether the fade is off.
    EXPECT_NEAR(curve.Evaluate(104.0f + 0.95f * 838.0f), 400.0f * std::sin(0.05f * 3.14159265f), 0.05f)
        << "fadeStart=" << fadeStart;
  }
}

TEST(ParametricTorqueCurve, NeverNaNJustPastItsEnds) {
  ParametricTorqueCurve curve;
  curve.shapeExponent = 2.0f;
  curve.Prepare();
  EXPECT_FALSE(std::isnan(curve.Evaluate(942.48f)));
  EXPECT_FALSE(std::isnan(curve.Evaluate(103.0f)));
}

TEST(TorqueCurve, StartScansForThePeaksFromTheTop) {
  SampledTorqueCurve flat;
  flat.curve = engine::AnimationCurve{{0.0f, 100.0f}};  // one key: 100 everywhere
  flat.lowerBound = 100.0f;
  flat.upperBound = 900.0f;
  // The scan runs downward from 900, so on a flat curve only a strict improvement may replace the
  // first sample. With constant torque, power grows with speed, so its peak is at 900 too.
  flat.Start();
  EXPECT_EQ(flat.PeakTorquePoint(), Vector3(900.0f, 100.0f, 0.0f)) << "a tie keeps the highest speed";
  EXPECT_EQ(flat.PeakPowerPoint().x, 900.0f);
  EXPECT_NEAR(flat.Input(), 100.0f, 1e-3f) << "the input stays at the last sample";

  ParametricTorqueCurve parametric;
  parametric.lowerBound = 104.72f;
  parametric.upperBound = 942.48f;
  parametric.Start();
  EXPECT_NEAR(parametric.PeakTorquePoint().x, 523.0f, 5.0f);
  EXPECT_NEAR(parametric.PeakTorquePoint().y, 400.0f, 0.5f);
}

TEST(TorqueCurve, SuppliedPeaksSkipTheScan) {
  ParametricTorqueCurve curve;
  curve.lowerBound = 104.72f;
  curve.upperBound = 942.48f;
  // A non-zero torque peak alone is enough to skip the scan, so the power peak and the input stay
  // at zero.
  curve.peakTorquePoint = {300.0f, 123.0f};
  curve.Start();
  EXPECT_EQ(curve.PeakTorquePoint(), Vector3(300.0f, 123.0f, 0.0f));
  EXPECT_EQ(curve.PeakPowerPoint(), Vector2(0.0f));
  EXPECT_EQ(curve.Input(), 0.0f);
}

}  // namespace
}  // namespace game
