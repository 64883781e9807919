#pragma once
// CarSetup: the built-in physics and engine set-up of a car, found by its asset key.
// Fields left out of the data keep these defaults.
#include <array>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace game {

// The car physics values a car's data replaces (units as the physics uses them).
struct CarPhysicsSetup {
  float mass = 1200.0f;  // kg
  engine::Vector2 dragCoefficients{71.1f, 23.7f};  // N per m/s: sideways, straight
  engine::Vector2 downforceCoefficients{77.42f, 232.26f};  // N per m/s: sideways, straight
  engine::Vector2 rpmRange{1000.0f, 9000.0f};  // idle, maximum
  float limiterRpm = 8400.0f;
  float finalDriveRatio = 3.85f;
  std::array<float, 8> gearRatios{-3.677f, 0.0f, 4.055f, 2.396f, 1.582f, 1.192f, 1.0f, 0.872f};  // R, N, 1..6
  float clutchCapacity = 600.0f;  // N m
  engine::Vector2 shiftRpm{1500.0f, 8000.0f};  // downshift hysteresis, upshift speed
  float frontBrakeTorque = 4500.0f;  // N m
  float rearBrakeTorque = 4500.0f;  // N m
  engine::Vector2 frontGrip{1.0f, 1.0f};  // longitudinal, lateral
  engine::Vector2 rearGrip{1.0f, 1.0f};
  engine::Vector3 yawGain{0.15f, 2.5f, 0.02f};
  engine::Vector3 driftYawGain{0.0f, 0.5f, 10.0f};
  float auxiliaryValue = 22.0f;
};

// The parametric torque curve of the car's engine (engine speeds in rad/s, torque in N m).
struct TorqueCurveSetup {
  float minInput = 104.0f;
  float maxInput = 942.0f;
  float peakValue = 400.0f;
  float peakPosition = 0.5f;
  float fadeStart = 0.9f;
  float startFraction = 0.5f;
  float endFraction = 0.0f;
  float shapeExponent = 1.0f;
  float lowerBound = 104.0f;
  float upperBound = 942.0f;
};

struct CarSetup {
  std::string assetKey;
  CarPhysicsSetup physics;
  TorqueCurveSetup torqueCurve;
};

// The set-up of a car or special car of the built-in data; null when unknown.
const CarSetup* FindCarSetup(std::string_view assetKey);

}  // namespace game
