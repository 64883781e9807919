#pragma once
// Engine torque curves: engine speed (rad/s) in, torque (N m) and power (hp) out.
#include <array>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// What an input outside [lowerBound, upperBound] becomes.
enum class CurveRangeMode { Zero = 0, Clamp = 1, Repeat = 2 };

// A torque curve on the car; the base kind gives 0 everywhere.
class TorqueCurve : public engine::Component {
  CS_COMPONENT(TorqueCurve)

 public:
  float input = 0.0f;    // engine speed, rad/s
  float torque = 0.0f;   // N m at input
  float powerHp = 0.0f;  // torque * input / 746
  Vector2 peakTorquePoint{0.0f};  // (rad/s, N m); scanned at start when both peaks are (0, 0)
  Vector2 peakPowerPoint{0.0f};   // (rad/s, hp)
  float lowerBound = 0.0f;        // rad/s; the car set-up sets the engine's range
  float upperBound = 0.0f;
  CurveRangeMode belowRange = CurveRangeMode::Clamp;
  CurveRangeMode aboveRange = CurveRangeMode::Clamp;

  // Before the car, so that its peak points are known when the car starts.
  int ExecutionOrder() const override { return -100; }
  void Start() override;  // Prepare, then the peak scan

  float Input() const { return input; }
  void SetInput(float v);  // applies the range modes, then evaluates torque and power
  float Torque() const { return torque; }
  float PowerHp() const { return powerHp; }
  Vector3 PeakTorquePoint() const { return {peakTorquePoint.x, peakTorquePoint.y, 0.0f}; }
  Vector2 PeakPowerPoint() const { return peakPowerPoint; }

  virtual void Prepare() {}
  virtual float Evaluate(float /*x*/) const { return 0.0f; }

  // From the upper bound down in 100 samples; ties keep the higher engine speed.
  void ScanPeaks();
};

// A curve built from a rising and a falling sine segment and a cosine fade-out.
class ParametricTorqueCurve : public TorqueCurve {
  CS_COMPONENT(ParametricTorqueCurve)

 public:
  float minInput = 104.0f;     // rad/s where the formula starts
  float maxInput = 942.0f;     // rad/s where it ends
  float peakValue = 400.0f;    // N m
  float peakPosition = 0.5f;   // fraction of the range
  float fadeStart = 0.9f;      // fraction after which the fade-out runs; 0 or 1: none
  float startFraction = 0.5f;  // torque at minInput over peakValue
  float endFraction = 0.0f;    // torque at maxInput over peakValue
  float shapeExponent = 1.0f;
  std::array<float, 8> coefficients{};  // filled by Prepare

  void Prepare() override;
  float Evaluate(float x) const override;
};

// A curve read from keys (engine speed, torque); Prepare smooths every key's tangents.
class SampledTorqueCurve : public TorqueCurve {
  CS_COMPONENT(SampledTorqueCurve)

 public:
  engine::AnimationCurve curve;

  void Prepare() override { curve.SmoothAllTangents(); }
  float Evaluate(float x) const override { return curve.Evaluate(x); }
};

}  // namespace game
