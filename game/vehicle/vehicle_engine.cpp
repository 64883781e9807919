// The engine stage of the car's step: clutch, torque, idle and top-speed control,
// rev matching or traction control, the limiter, the driven wheels and the clutch.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

using engine::Clamp01;
using engine::Lerp;

void VehiclePhysics::EngineAndClutch(VehicleStepContext& ctx) {
  const float I = engineInertia;
  const float idle = engineSpeedRange.x;
  const float top = engineSpeedRange.y;
  const float L = limiterSpeed;
  const float r = wheels ? wheels->rearWheelRadius : 1.0f;
  const float wheelInertia = wheels ? wheels->wheelInertia : 0.0f;
  float& w = engineSpeed;

  clutchDisengage = SmoothTowards(clutch, clutchDisengage);
  clutchEngage = 1.0f - clutchDisengage;

  float T = PeakTorque();
  if (TorqueCurve* curve = torqueCurve.Get()) {
    curve->SetInput(w);
    T = curve->Torque();
  }
  float F = I * ctx.shiftFriction * (engineFriction.y + engineFriction.x * w);

  // Throttle that reaches a speed in one step; skipped when nothing can drive the engine.
  auto throttleFor = [&](float target, float seconds) { return (F + (target - w) * I / seconds) / (F + T); };
  const bool torqueKnown = F + T != 0.0f;
  if (torqueKnown) {
    throttleLimits = {throttleFor(idle, dt), throttleFor(top, dt)};
    throttle = Clamp01(std::max(throttleLimits.x, std::min(throttle, throttleLimits.y)));
  }
  wheelRpm = roadWheelSpeed * totalRatio * kRpmPerRadPerSecond;

  if (shiftPhase >= 1 && shiftGears[0] != kNeutralGear && shiftGears[1] != kNeutralGear) {
    // Rev matching: blip toward the new gear's speed by the end of the clutch ramp.
    const float target = engine::Clamp(roadWheelSpeed * shiftRatio.x, idle, top);
    const float remaining = std::max(dt, shiftTiming.y - time - clutchRampFraction);
    if (torqueKnown) {
      const float t = Clamp01(throttleFor(target, remaining));
      const float k = (1.0f - ctx.shiftClutchRamp) * (1.0f - ctx.shiftClutchRamp);
      throttle = Lerp(t, throttle, k * k);
    }
    wheelRpm = target * kRpmPerRadPerSecond;
  } else if (rearGripping && tractionControl && torqueKnown) {
    const float g = axleLoad.y * 0.8f * r * inverseTotalRatio;
    const float a = Clamp01((F + g) / (F + T));
    const float b = Clamp01((F - g) / (F + T));
    throttle = Lerp(throttle, engine::Clamp(throttle, std::min(a, b), std::max(a, b)), clutchEngage);
  }

  switch (limiterKind) {
    case RevLimiterKind::ThrottleLimit:
      if (w > 0.95f * L && torqueKnown) throttle = Clamp01(std::min(throttle, throttleFor(L, dt)));
      break;
    case RevLimiterKind::FuelCut:
      if (w > L) {
        throttle = 0.0f;
        F += std::min((w - L) / dt * I, limiterBrakeTorque);
      }
      break;
    case RevLimiterKind::None:
    case RevLimiterKind::Reserved:
      break;
  }

  const float C = clutchCapacity * clutchEngage;

  if (rearGripping) {
    drivenWheelSpeed = Lerp(drivenWheelSpeed, roadWheelSpeed, 20.0f * dt);
  } else {
    const float rl = axleLoad.y;
    rearForceUse = rl == 0.0f ? 0.0f : rearForceDemand.y / rl;  // the previous step's demand
    wheelSpinExcess = (L * inverseTotalRatio - roadWheelSpeed) *
                      std::atan((std::fabs(slipSinCos.x) + 1.0f) * std::max(0.0f, rearForceUse));
    const float target =
        Lerp(drivenWheelSpeed, roadWheelSpeed + wheelSpinExcess, 0.25f) * (1.0f - handbrakeInput);
    const float A = I + 2.0f * wheelInertia * inverseTotalRatio * inverseTotalRatio;
    const float d = Lerp(drivenWheelSpeed, target, 20.0f * dt) - drivenWheelSpeed;
    drivenWheelSpeed += engine::Clamp(d, -(I * (engineFriction.y + engineFriction.x * w) / A) * dt,
                                      (PeakTorque() / A) * dt);
    throttleInput = std::min(throttleInput, (1.0f - handbrakeInput) * (1.0f - handbrakeInput));
  }

  const float wheelSide = drivenWheelSpeed * totalRatio;
  // Wheel-side inertia less the engine's; below zero (a light car in a low gear) the sync torque
  // would turn round and the clutch would brake the car while it speeds up the engine.
  const float J = gear == kNeutralGear ? reflectedInertia : std::max(0.0f, reflectedInertia - I);
  const float tsync = J + I != 0.0f ? J * (w - wheelSide) * I / (dt * (J + I)) : 0.0f;
  const float tnet = (T + F) * throttle - F;
  float alpha = 0.0f;
  if (std::fabs(tnet + tsync) < C) {
    w = wheelSide;  // the clutch locks
    ctx.transmittedTorque = tnet;
  } else {
    const float c = C * engine::Sign(tsync);
    alpha = (tnet - 0.7f * c) / I;
    ctx.transmittedTorque = c;
  }
  if (throttle > 0.0f && w > L) alpha = std::min(0.0f, alpha);
  w += alpha * dt;
  ctx.engineTorque = T;
  ctx.frictionTorque = F;

  engineRpm = w * kRpmPerRadPerSecond;
  if (w > L) engineRpm = limiterBounce.y * limiterBounceCurve.Evaluate(limiterBounce.x * time) + L * kRpmPerRadPerSecond;
  engineRpm = engine::Clamp(engineRpm, rpmRange.x, rpmRange.y);
}

}  // namespace game
