// The last stage of the car's step: drift blend, target yaw rate and its limits,
// the axle forces in world axes, the wheels' slip inputs and the turning pivot.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

using engine::Clamp;
using engine::Lerp;
using engine::Sign;

namespace {
// x / radius, where a zero radius allows any rate once moving.
float PerRadius(float x, float radius) {
  // The infinite result drops out of the min for the cornering acceleration and leaves the final
  // rate clamp open.
  if (radius > 0.0f) return x / radius;
  return x > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}
}  // namespace

// Turns the shaped steer into a target yaw rate, then moves the current rate towards it within
// limits. It reads the axle forces and grip flags, so it must follow TyreForces in the step.
void VehiclePhysics::YawControl(VehicleStepContext& ctx) {
  const WheelSuspension& w = *wheels;
  // A full change takes 0.4 s, so a brief loss of grip shifts the blend only a little.
  driftAmount = engine::MoveTowards(driftAmount, rearGripping ? 0.0f : 1.0f, 2.5f * dt);
  const float gain = Lerp(yawGain.x, yawGain.y, yawGain.z * speed);
  const float R = Lerp(w.minTurnRadius, driftPivotRadius, driftAmount);
  const float muF = frontGripping ? lateralFrictionByGrip.x : lateralFrictionByGrip.y;
  const float muR = rearGripping ? lateralFrictionByGrip.x : lateralFrictionByGrip.y;
  const float frontGrip2 = (ctx.fl * muF) * (ctx.fl * muF);
  const float rearGrip2 = (ctx.rl * muR) * (ctx.rl * muR);
  // Sideways grip left after the longitudinal force: 5000 N of grip with 3000 N in use leaves 4000
  // N. The max avoids the root of a negative number.
  const float frontCap = std::sqrt(std::max(0.0f, frontGrip2 - frontForce.y * frontForce.y));
  const float rearCap = std::sqrt(std::max(0.0f, rearGrip2 - rearForce.y * rearForce.y));
  const float mass = ctx.mass;
  const float grip = mass > 0.0f ? (frontCap + rearCap) * 0.75f / mass : 0.0f;
  // At 10 m/s with R = 10 and grip 5 the bounds are 5, 10 and 100, so a = 5 and full steering asks
  // for 0.5 rad/s. The last bound keeps the radius from falling below 1 m.
  const float a = std::min({grip, PerRadius(speedSquared, R), speedSquared});
  float target = speed == 0.0f ? 0.0f : a * steer / speed;

  const float rearLongCap = std::sqrt(std::max(0.0f, rearGrip2 - rearForce.x * rearForce.x));
  // Compares the force asked for, before the friction limit, with what the rear could give. The
  // atan below levels off however large this grows.
  const float spin = rearLongCap == 0.0f ? 0.0f : std::fabs(ctx.rearLongitudinal / rearLongCap);
  if (!rearGripping) {
    const float boostGain =
        Lerp(driftYawGain.x, driftYawGain.y, engine::SafeDivide(speedSquared, driftYawGain.z, 1.0f));
    const float pedal = std::max({throttleInput, brakeInput, handbrakeInput});
    // A product, so the boost vanishes without steering, without a pedal or at a large slip angle.
    target += std::atan(spin) * boostGain * steerInput * pedal * DriftFade(slipAngle);
  }

  // With no load the limit is zero, so steering cannot change the yaw rate in the air.
  const float limit = mass > 0.0f && w.wheelbase != 0.0f ? gain * (ctx.tl / mass) / w.wheelbase : 0.0f;
  const float yaw = ctx.angularVelocity.y;
  const float yawAcceleration = Clamp((target - yaw) / dt, -limit, limit);
  const float maxRate = PerRadius(speed, R);
  ctx.newYawRate = Clamp(yaw + yawAcceleration * dt, -maxRate, maxRate);
  // Zero stands for driving straight; otherwise the sign tells the side of the turn.
  turnRadius = ctx.newYawRate == 0.0f ? 0.0f : speed / ctx.newYawRate;

  frontWorldForce = bodyForward * frontForce.y + bodyRight * frontForce.x;
  // steerAngle was stored with the sign of signedSpeed, and the same sign here cancels it.
  frontWorldForce = engine::AngleAxis(w.steerAngle * Sign(signedSpeed), engine::kVectorUp) * frontWorldForce;
  rearWorldForce = bodyForward * rearForce.y + bodyRight * rearForce.x;

  // Gripping cars turn about the rear axle line, drifting ones moving forward about the front.
  const float k = signedSpeed >= 0.0f ? 1.0f : 0.0f;
  pivotZ = Lerp(w.rearAxleCentreLocal.z, w.frontAxleCentreLocal.z, driftAmount * k);
  pivotX = w.trackWidth * 0.5f * Sign(turnRadius);
}

float VehiclePhysics::DriftFade(float slipDegrees) const {
  // With driftSlipFade at 2 the result is 1 up to 22.5 degrees, 0.5 at 33.75 and 0 from 45 on.
  return engine::Clamp01(driftSlipFade - driftSlipFade * std::fabs(slipDegrees) / 45.0f);
}

PerWheel<float> VehiclePhysics::SkidAmounts(const VehicleStepContext& ctx) const {
  PerWheel<float> out{};
  const float weight = ctx.mass * 9.81f;
  for (int i = 0; i < kWheelCount; ++i)
    if (ctx.wheelSliding[i] && weight > 0.0f) out[i] = (i < 2 ? ctx.fl : ctx.rl) / weight;
  return out;
}

PerWheel<float> VehiclePhysics::WheelSpinRates() const {
  const WheelSuspension& w = *wheels;
  const float front = w.frontWheelRadius;
  // The front wheels roll with the ground, using the velocity from the last StepSuspension; the
  // rear pair shares the driven speed.
  return {w.localVelocity[FrontLeft].z / front, w.localVelocity[FrontRight].z / front, drivenWheelSpeed,
          drivenWheelSpeed};
}

// The local vector is the pivot point minus that point turned by -angle about y, with angle in
// radians. For 0.01 and a pivot at x 0.75, z -1.5 it is about (-0.015, 0, -0.0075).
Vector3 VehiclePhysics::PivotOffset(float angle, float pivotZ, float pivotX, const Quaternion& rotation) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const Vector3 local{(1.0f - c) * pivotX + s * pivotZ, 0.0f, (1.0f - c) * pivotZ - s * pivotX};
  return rotation * local;
}

}  // namespace game
