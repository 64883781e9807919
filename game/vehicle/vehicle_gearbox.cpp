// The first stage of the car's step: motion, driver inputs, the automatic gearbox,
// timed shifts and the clutch target.
#include <algorithm>
#include <cmath>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "game/core/math_util.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

using engine::Clamp01;

float VehiclePhysics::HeadingAngle(const Vector3& v) { return VectorMath::Angle(v.z, v.x); }

float VehiclePhysics::GearRatio(int index) const {
  return index >= 0 && index < GearCount() ? gearRatios[static_cast<std::size_t>(index)] : 0.0f;
}

float VehiclePhysics::PeakTorque() const {
  const TorqueCurve* curve = torqueCurve.Get();
  return curve ? curve->PeakTorquePoint().y : 0.0f;
}

// A rate of 0 means no smoothing, so the target is taken at once.
float VehiclePhysics::ApproachScaled(float target, float current, float rate) const {
  if (rate == 0.0f) return target;
  return engine::MoveTowards(current, target, dt * rate);
}

// Five units a second: a pedal needs 0.2 s from released to full, or 0.1 a step at dt = 0.02.
float VehiclePhysics::SmoothTowards(float target, float current) const {
  return engine::MoveTowards(current, target, dt * 5.0f);
}

void VehiclePhysics::Kinematics(const CarBodySample& sample, float physicsTime, float stepLength,
                                VehicleStepContext& ctx) {
  time = physicsTime;
  dt = stepLength;
  ctx.mass = sample.mass;
  ctx.angularVelocity = sample.angularVelocity;
  ctx.rotation = sample.rotation;
  worldVelocity = sample.velocity;
  localVelocity = glm::inverse(sample.rotation) * worldVelocity;
  speedSquared = glm::dot(worldVelocity, worldVelocity);
  speed = std::sqrt(speedSquared);
  signedSpeed = speed * (localVelocity.z >= 0.0f ? 1.0f : -1.0f);
  // Squared speed as a fade: 0.25 at 0.5 m/s and 1 from 1 m/s upward.
  ctx.lowSpeedFade = Clamp01(speedSquared);
  slipAngle = -HeadingAngle(localVelocity) * kDegreesPerRadian;
  const float slipRadians = slipAngle / kDegreesPerRadian;
  slipSinCos = {std::sin(slipRadians), std::cos(slipRadians)};
  slipSinCosSquared = slipSinCos * slipSinCos;
  // Half a step of the current yaw ahead.
  const Quaternion ahead = engine::AngleAxis(sample.angularVelocity.y * kDegreesPerRadian * dt * 0.5f, engine::kVectorUp);
  bodyForward = ahead * (sample.rotation * engine::kVectorForward);
  bodyRight = ahead * (sample.rotation * engine::kVectorRight);
}

void VehiclePhysics::SmoothInputs() {
  if (CarInputSource* player = playerInput.Get()) {
    const CarControls c = player->ReadCarControls();
    throttleInput = SmoothTowards(engine::Clamp01(c.throttle), throttleInput);
    brakeInput = SmoothTowards(engine::Clamp01(c.brake), brakeInput);
    clutchInput = SmoothTowards(engine::Clamp01(c.clutch), clutchInput);
    // The player's handbrake is a switch: a light pull heads for 1, while the AI's value below is
    // proportional.
    handbrakeInput = SmoothTowards(c.handbrake > 0.0f ? 1.0f : 0.0f, handbrakeInput);
    steerInput = ApproachScaled(engine::Clamp(c.steering, -1.0f, 1.0f), steerInput, 2.5f);
    shiftUpRequest = c.shiftUp;
    shiftDownRequest = c.shiftDown;
    // Called once the fields above are filled, so the callback sees this step's inputs.
    player->OnCarStep(*this);
  } else if (CarInputSource* ai = aiDriver.Get()) {
    const CarControls c = ai->ReadCarControls();
    throttleInput = SmoothTowards(engine::Clamp01(c.throttle), throttleInput);
    brakeInput = SmoothTowards(engine::Clamp01(c.brake), brakeInput);
    handbrakeInput = SmoothTowards(engine::Clamp01(c.handbrake), handbrakeInput);
    clutchInput = SmoothTowards(engine::Clamp01(c.clutch), clutchInput);
    steerInput = ApproachScaled(engine::Clamp(c.steering, -1.0f, 1.0f), steerInput, 2.5f);
    shiftUpRequest = shiftDownRequest = false;
  } else {
    // With no driver the pedals and steering keep their present values; only the shift requests
    // are cleared.
    shiftUpRequest = shiftDownRequest = false;
  }
}

// Order matters here. The pedals are copied first because the automatic may swap them, and
// ClutchTarget comes last because it reads the final throttle, gear and shift ramp. When several
// sources ask for a gear in one step, the first accepted request wins: it sets lastShiftTime, and
// RequestGear then refuses the others.
void VehiclePhysics::GearboxAndInputs(VehicleStepContext& ctx) {
  throttle = throttleInput;
  ctx.brake = brakeInput;
  if (automaticGearbox && shiftPhase == 0) AutomaticDecisions(ctx);
  if (shiftUpRequest) RequestGear(gear + 1);
  if (shiftDownRequest) RequestGear(gear - 1);
  if (requestedGear != -1) RequestGear(requestedGear);
  ShiftProgress(ctx);
  ctx.holdTerm = 0.0f;
  // Applied after the automatic has chosen the brake, so the hold overrides that choice too. The
  // hold term also opens the clutch.
  if (holdBrake) {
    ctx.brake = 1.0f;
    ctx.holdTerm = 1.0f;
  }
  steer = steerInput * (signedSpeed >= 0.0f ? 1.0f : -1.0f);
  ClutchTarget(ctx);
}

// Runs only between shifts and judges by road-wheel speed, because engineSpeed can differ from it
// while the clutch slips. Going from first to reverse takes two shifts through neutral, kept apart
// by the wait in RequestGear.
void VehiclePhysics::AutomaticDecisions(VehicleStepContext& ctx) {
  const float w = roadWheelSpeed * totalRatio;  // the engine speed the wheels imply
  const float idle = engineSpeedRange.x;
  const float up = shiftSpeed.y;
  const float hysteresis = shiftSpeed.x;
  if (gear == kNeutralGear + 1) {
    if (brakeInput > 0.0f && handbrakeInput == 0.0f && w < idle) RequestGear(gear - 1);
    if (w > up) RequestGear(gear + 1);
  } else if (gear == kNeutralGear) {
    if (handbrakeInput == 0.0f) {
      // With both pedals pressed the throttle wins, and the car leaves neutral forward.
      if (throttleInput > 0.0f)
        RequestGear(gear + 1);
      else if (brakeInput > 0.0f)
        RequestGear(gear - 1);
    }
    ctx.brake = 1.0f;  // neutral holds the car
  } else if (gear == 0) {
    throttle = brakeInput;  // the pedals swap in reverse
    ctx.brake = throttleInput;
    if (throttleInput > 0.0f && handbrakeInput == 0.0f && w < idle) RequestGear(gear + 1);
  } else {
    bool upRequested = false;
    if (w > up) {
      if (rearGripping) {
        upRequested = true;
      } else if (gear + 1 < GearCount() && wheels) {
        // With the rear sliding, shift up only if the next gear's peak drive force still exceeds
        // the rear load. For example, 400 N m * 2.396 * 3.85 on a 0.32 m wheel is about 11530 N.
        upRequested = PeakTorque() * GearRatio(gear + 1) * finalDriveRatio / wheels->rearWheelRadius > axleLoad.y;
      }
      if (upRequested) RequestGear(gear + 1);
    }
    if (!upRequested) {
      // The engine speed the next lower gear would give. By default it must fall below 8000 - 1500
      // = 6500 rpm while gripping; without that gap a downshift could directly follow an upshift.
      // Second to first waits for 1000 + 0.2 * 9000 = 2800 rpm.
      const float lower = roadWheelSpeed * GearRatio(gear - 1) * finalDriveRatio;
      float threshold = up;
      if (gear == kNeutralGear + 2)
        threshold = idle + 0.2f * engineSpeedRange.y;
      else if (rearGripping)
        threshold = up - hysteresis;
      if (lower < threshold) RequestGear(gear - 1);
    }
  }
}

// Only starts a shift; ShiftProgress changes the gear and ratios later. A request made too soon is
// dropped, not queued. With the default durations the wait is 0.9 + 0.25 = 1.15 s from the last
// accepted request.
void VehiclePhysics::RequestGear(int target) {
  if (time - lastShiftTime < shiftDurationRange.y + 0.25f) return;  // also keeps shifts apart
  const float duration = random.Range(shiftDurationRange.x, shiftDurationRange.y);
  target = engine::Clamp(target, 0, GearCount() - 1);
  shiftGears = {gear, target};
  const float ratio = GearRatio(target) * finalDriveRatio;
  // Neutral stores 0 for the inverse as well, which avoids dividing by zero.
  shiftRatio = target == kNeutralGear || ratio == 0.0f ? Vector2(0.0f) : Vector2(ratio, 1.0f / ratio);
  lastShiftTime = time;
  shiftTiming = {time, time + duration, duration};
  shiftPhase = 1;
}

void VehiclePhysics::ShiftProgress(VehicleStepContext& ctx) {
  ctx.shiftClutchRamp = 0.0f;
  ctx.shiftFriction = 1.0f;
  if (shiftPhase == 0) {
    shiftProgress = -1.0f;
    return;
  }
  const float duration = shiftTiming.z;
  const float e = engine::SafeDivide(time - shiftTiming.x, duration, 1.0f);  // a zero duration ends at once
  shiftProgress = e;
  // The gear changes once, past the halfway point, as phase 2 blocks a repeat. This must stay
  // ahead of the end check: if one long step takes e from below 0.5 to 1, the new gear is still
  // taken before shiftGears is cleared.
  if (shiftPhase == 1 && e > 0.5f) {
    shiftPhase = 2;
    totalRatio = shiftRatio.x;
    inverseTotalRatio = shiftRatio.y;
    gear = shiftGears[1];
    // The car's inertia as the engine feels it falls with the square of the ratio; in neutral it
    // becomes 0.
    reflectedInertia = shiftRatio.y * shiftRatio.y * vehicleInertiaAtWheel;
  }
  if (e >= 1.0f) {
    shiftPhase = 0;
    shiftProgress = -1.0f;
    shiftTiming = Vector3(0.0f);
    shiftGears = {0, 0};
    shiftRatio = Vector2(0.0f);
    return;
  }
  // For a 0.8 s shift with a ramp fraction of 0.2, the ramp is 0.5 at e = 0.1, 1 from 0.2 to 0.6
  // and 0.5 again at 0.7.
  ctx.shiftFriction = 2.0f;
  // The ramp's second term mixes the fraction with the duration in seconds, as tuned.
  ctx.shiftClutchRamp =
      clutchRampFraction == 0.0f ? 1.0f : Clamp01(std::min(e, duration - e) / clutchRampFraction);
}

// The largest reason to open the clutch wins, where 1 means fully open. EngineAndClutch then moves
// the real clutch toward this target at a limited rate.
void VehiclePhysics::ClutchTarget(VehicleStepContext& ctx) {
  float noThrottle = 0.0f;
  if (!rearGripping) noThrottle = throttle == 0.0f ? 1.0f : (throttle > 0.0f ? 0.0f : 2.0f);
  const float r = wheels ? wheels->rearWheelRadius : 1.0f;
  // Full at or below idle and gone one band above it. With idle at 1000 rpm and a 200 rpm band,
  // wheels implying 1100 rpm give 0.5, and half throttle cuts that to 0.25.
  const float antiStall =
      Clamp01((engineSpeedRange.x - totalRatio * planarSpeed / r) / antiStallBand + 1.0f) * (1.0f - throttle);
  const float neutral = gear == kNeutralGear ? 1.0f : 0.0f;
  clutch = std::max({clutchInput, antiStall, neutral, ctx.shiftClutchRamp, handbrakeInput, noThrottle, ctx.holdTerm});
}

}  // namespace game
