/*
 * Turns an engine speed into torque and power for the car. SetInput brings the speed into the
 * curve's bounds, calls the virtual Evaluate and stores speed, torque and power as one matching
 * set. Start calls Prepare first, since the parametric Evaluate reads the coefficients made there,
 * and then scans for peaks unless some were given.
 */
#include "game/vehicle/torque_curve.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "game/core/math_util.h"

namespace game {

void TorqueCurve::Start() {
  Prepare();
  if (peakTorquePoint == Vector2(0.0f) && peakPowerPoint == Vector2(0.0f)) ScanPeaks();
}

void TorqueCurve::SetInput(float v) {
  const float range = upperBound - lowerBound;
  auto outside = [&](CurveRangeMode mode, float bound) {
    switch (mode) {
      case CurveRangeMode::Repeat: input = MathUtil::Wrap(v - lowerBound, range) + lowerBound; return true;
      case CurveRangeMode::Clamp: input = bound; return true;
      case CurveRangeMode::Zero: break;
    }
    // Zero mode skips Evaluate, so the stored speed reads 0 as well.
    input = torque = powerHp = 0.0f;
    return false;
  };
  if (v < lowerBound) {
    if (!outside(belowRange, lowerBound)) return;
  } else if (v > upperBound) {
    if (!outside(aboveRange, upperBound)) return;
  } else {
    input = v;
  }
  torque = Evaluate(input);
  powerHp = torque * input / 746.0f;
}

// The scan goes through SetInput, so it leaves the stored values at the lower bound.
void TorqueCurve::ScanPeaks() {
  for (int i = 0; i < 100; ++i) {
    SetInput(upperBound + (static_cast<float>(i) / 99.0f) * (lowerBound - upperBound));
    if (torque > peakTorquePoint.y) peakTorquePoint = {input, torque};
    if (powerHp > peakPowerPoint.y) peakPowerPoint = {input, powerHp};
  }
}

void ParametricTorqueCurve::Prepare() {
  const float e = shapeExponent;
  const float a0 = std::asin(std::pow(startFraction, e)) / engine::kPi;
  const float a1 = std::asin(std::pow(endFraction, e)) / engine::kPi;
  const float fall = (a1 - 0.5f) / (1.0f - peakPosition);
  coefficients = {a0, a1, maxInput - minInput, (0.5f - a0) / peakPosition, fall, a1 - fall,
                  engine::kPi / 2.0f, 1.0f - fadeStart};
}

float ParametricTorqueCurve::Evaluate(float x) const {
  const auto& c = coefficients;
  const float t = (x - minInput) / c[2];
  float fade = 1.0f;
  if (fadeStart != 0.0f && fadeStart != 1.0f) fade = std::cos(c[6] * engine::Clamp01((t - fadeStart) / c[7]));
  // The lower line wins: the rising one before the peak, the falling one after. With the defaults,
  // t = 0.25 gives min(1/3, 0.75), and sin(60 degrees) * 400 is about 346 N m.
  const float m = std::min(c[0] + t * c[3], c[5] + t * c[4]);
  float s = std::sin(engine::kPi * m);
  // Just past the ends the sine turns negative; a fractional root of it would be NaN.
  const float root = 1.0f / shapeExponent;
  if (s < 0.0f && std::floor(root) != root) s = 0.0f;
  return fade * peakValue * (root == 1.0f ? s : std::pow(s, root));
}

}  // namespace game
