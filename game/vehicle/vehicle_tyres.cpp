// The tyre stages of the car's step: axle loads, grip, brakes, steering, the front
// wheel angle and aerodynamics; then the axle force demands and the friction limit.
#include <algorithm>
#include <cmath>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

using engine::Clamp;
using engine::Clamp01;
using engine::Sign;

// Measures the angle from the nearer end of the car's long axis, so reversing gives a small angle
// instead of one near 180. For example 170 becomes 10 and -120 becomes -60; 90 and below pass
// unchanged.
float VehiclePhysics::Fold(float degrees) {
  if (std::fabs(degrees) > 90.0f) return (180.0f - std::fabs(degrees)) * Sign(degrees);
  return degrees;
}

// Demand, peak and sliding are (lateral, longitudinal) pairs. Dividing by peak turns the demand
// into the load it would need. With demand (3000, 4000), peak (1, 1), load 4000 and exponent 2
// that is 5000, so the tyre slides; sliding grip 0.8 then gives (1920, 2560). Peak must be
// non-zero on both axes.
Vector2 VehiclePhysics::FrictionLimit(const Vector2& demand, const Vector2& peak, const Vector2& sliding, float load,
                                      float exponent, bool& slides) {
  const float x = std::fabs(demand.x) / peak.x;
  const float y = std::fabs(demand.y) / peak.y;
  // The usual ellipse without the cost of three powers.
  const float measure = exponent == 2.0f ? std::sqrt(x * x + y * y)
                                         : std::pow(std::pow(x, exponent) + std::pow(y, exponent), 1.0f / exponent);
  slides = measure > load;
  // Past this point measure exceeds load, so with a load of zero or more the division below cannot
  // be by zero. A wheel with no load but some demand slides and gives no force.
  if (!slides) return demand;
  return sliding * demand * load / measure;
}

void VehiclePhysics::LoadsBrakesAndSteering(VehicleStepContext& ctx) {
  WheelSuspension& w = *wheels;
  PerWheel<float> load{};
  // A wheel in the air keeps its last upAlignment, but its springForce is zero, so it adds no
  // load.
  for (int i = 0; i < kWheelCount; ++i) load[i] = w.springForce[i] * w.upAlignment[i];
  ctx.fl = load[FrontLeft] + load[FrontRight];
  ctx.rl = load[RearLeft] + load[RearRight];
  ctx.tl = ctx.fl + ctx.rl;
  axleLoad = {ctx.fl, ctx.rl, ctx.tl};

  for (int i = 0; i < kWheelCount; ++i) {
    const SurfaceProperties* s = w.surface[i].get();
    const Vector2 g = s ? Vector2(s->grip.x, s->grip.y) : kUntaggedGrip;
    const Vector2 m = i < 2 ? frontGrip : rearGrip;
    // The axle setting holds longitudinal in x and lateral in y, so the two are swapped here to
    // match the order of the force vectors.
    ctx.peakGrip[i] = {g.x * m.y, g.x * m.x};  // (lateral, longitudinal)
    ctx.slidingGrip[i] = {g.y * m.y, g.y * m.x};
  }

  // The mass is shared out by load. With no load both shares stay zero, which also makes the
  // demands in TyreForces zero and skips the asin below.
  ctx.fm = ctx.rm = 0.0f;
  if (ctx.tl != 0.0f) {
    ctx.fm = ctx.fl / ctx.tl * ctx.mass;
    ctx.rm = ctx.rl / ctx.tl * ctx.mass;
  }

  // Velocity comes from how far the axle centre moved since the last step, turned into the car's
  // axes. It must be taken before frontAxlePrevious is overwritten.
  ctx.frontAxleVelocity = glm::inverse(ctx.rotation) * ((w.frontAxleCentre - frontAxlePrevious) / dt);
  frontAxlePrevious = w.frontAxleCentre;
  rearAxlePrevious = w.rearAxleCentre;

  // A reference: the turn applied to v further down is what TyreForces later reads as
  // steeredVelocity.
  Vector3& v = ctx.steeredVelocity;
  v = localVelocity;
  frontSlipAngle = ctx.lowSpeedFade * HeadingAngle(v) * kDegreesPerRadian;
  ctx.frontAxleAngle = ctx.lowSpeedFade * HeadingAngle(ctx.frontAxleVelocity) * kDegreesPerRadian;

  planarSpeed = std::sqrt(v.x * v.x + v.z * v.z) * Sign(v.z);
  roadWheelSpeed = planarSpeed / w.rearWheelRadius;

  // Steering: while the rear grips, the rear's share of the load limits the response.
  float s = steer;
  // rearGripping still holds the previous step's result, as TyreForces sets it later. With equal
  // axle loads an input of 0.5 becomes min(1.25, 0.75) = 0.75, and full input stays at 1.
  if (ctx.tl > 0.0f && rearGripping)
    s = Sign(s) * std::min((ctx.fl + 4.0f * ctx.rl) * std::fabs(s), ctx.rl + ctx.fl * std::fabs(s)) / ctx.tl;
  // Softens small inputs and leaves full lock alone: 0.5 becomes 0.375, 1 stays 1.
  s = s * (1.0f + std::fabs(s)) / 2.0f;

  // Front braking and steering share one unit circle.
  const float b = ctx.brake;
  // The load caps the share of brake force in use: 6000 N on an axle with 8000 N of brakes gives
  // at most 0.75.
  Vector2 fraction{Clamp01(ctx.fl / maxBrakeForce.x * b), Clamp01(ctx.rl / maxBrakeForce.y * b)};
  const float frontUse = (ctx.fl != 0.0f ? maxBrakeForce.x / ctx.fl : 0.0f) * fraction.x;
  // frontUse is brake force over load. Full use with full steering gives m = 1.41, so both shrink
  // to about 0.71; inside the circle nothing changes.
  const float m = std::sqrt(frontUse * frontUse + s * s);
  if (m > 0.0f) {
    fraction.x /= std::max(1.0f, m);
    s /= std::max(1.0f, m);
  }
  const float rearFraction = std::max(fraction.y, handbrakeInput);
  ctx.brakeForce = {fraction.x * maxBrakeForce.x, rearFraction * maxBrakeForce.y};
  // Overwrites the input with the shaped value, which YawControl reads. Running this stage twice
  // on one input would shape it twice.
  steer = s;

  // The heading change that 0.9 of the front load can give in one step.
  const float turnBase = ctx.fm * planarSpeed;
  // At 10 m/s with full steering, 9.81 N of load per kg and a 0.02 s step this is about 1 degree.
  // At crawling speed the ratio passes 1, and the clamp keeps asin from returning NaN.
  const float dTheta =
      turnBase == 0.0f ? 0.0f
                       : std::asin(Clamp(ctx.fl * -0.9f * steer * dt / turnBase, -1.0f, 1.0f)) * kDegreesPerRadian;
  const float lock = w.maxSteerAngle;
  const float frontAngle = Clamp(Fold(frontSlipAngle) - dTheta, -lock, lock);
  v = engine::AngleAxis(-frontAngle, engine::kVectorUp) * v;
  // The visible wheels use the measured axle motion, whereas v above is turned by the body's own
  // slip. StepSuspension reads this angle on its next call.
  w.steerAngle = Clamp(Fold(ctx.frontAxleAngle) - dTheta, -lock, lock) * Sign(signedSpeed);
  frontSlipAngle = ctx.lowSpeedFade * HeadingAngle(v) * kDegreesPerRadian;

  const float drag = dragCoefficients.x * slipSinCosSquared.x + dragCoefficients.y * slipSinCosSquared.y;
  const float down = downforceCoefficients.x * slipSinCosSquared.x + downforceCoefficients.y * slipSinCosSquared.y;
  const Vector3 up = ctx.rotation * engine::kVectorUp;
  ctx.centreForce = -worldVelocity * drag - up * down * speed;
}

void VehiclePhysics::TyreForces(VehicleStepContext& ctx) {
  const WheelSuspension& w = *wheels;
  const float r = w.rearWheelRadius;
  const Vector3& v = ctx.steeredVelocity;
  // The force that would cancel the axle's velocity in one step: 0.1 m/s on 500 kg over 0.02 s
  // asks for 2500 N.
  const Vector2 frontDemand = -Vector2(v.x, v.z) / dt * ctx.fm;
  const Vector2 rearDemand = signedSpeed >= 0.0f
                                 ? -Vector2(localVelocity.x, drivenWheelSpeed * r) / dt * ctx.rm
                                 : -Vector2(localVelocity.x, localVelocity.z) / dt * ctx.rm;

  const float tt = ctx.transmittedTorque;
  const float drive = std::max(0.0f, tt) * totalRatio * clutchEngage / r;
  const float engineBraking = std::max(0.0f, -tt) * totalRatio * clutchEngage / r;
  const float rearStop = std::fabs(engineBraking) + ctx.brakeForce.y;
  // Brakes and engine braking can at most meet the stopping demand, so they cannot push the car
  // backwards. Drive is added after the clamp because it has to exceed that demand.
  ctx.rearLongitudinal = Clamp(rearDemand.y, -rearStop, rearStop) + drive;

  frontForceDemand = {frontDemand.x, Clamp(frontDemand.y, -ctx.brakeForce.x, ctx.brakeForce.x)};
  rearForceDemand = {rearDemand.x, ctx.rearLongitudinal};
  // The stopping demand can be huge on one axis. Capping each axis near the load keeps it from
  // crowding the other out of the friction ellipse.
  const float frontCap = ctx.fl + 1000.0f;
  const float rearCap = ctx.rl + 1000.0f;
  frontForceDemand = glm::clamp(frontForceDemand, Vector2(-frontCap), Vector2(frontCap));
  rearForceDemand = glm::clamp(rearForceDemand, Vector2(-rearCap), Vector2(rearCap));

  for (int i = 0; i < kWheelCount; ++i) {
    const bool front = i < 2;
    const Vector2 demand = (front ? frontForceDemand : rearForceDemand) * 0.5f;
    // Both wheels of an axle get half its load and demand, so they differ only by the surface
    // beneath them.
    const float load = (front ? ctx.fl : ctx.rl) * 0.5f;
    const float n = front ? frontEllipseExponent : rearEllipseExponent;
    bool slides = false;
    ctx.wheelForce[i] = FrictionLimit(demand, ctx.peakGrip[i], ctx.slidingGrip[i], load, n, slides);
    ctx.wheelSliding[i] = slides;
  }
  frontForce = ctx.wheelForce[FrontLeft] + ctx.wheelForce[FrontRight];
  rearForce = ctx.wheelForce[RearLeft] + ctx.wheelForce[RearRight];
  // An axle counts as gripping while at least one of its wheels holds.
  frontGripping = !ctx.wheelSliding[FrontLeft] || !ctx.wheelSliding[FrontRight];
  rearGripping = !ctx.wheelSliding[RearLeft] || !ctx.wheelSliding[RearRight];
}

}  // namespace game
