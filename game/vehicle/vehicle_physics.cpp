/*
 * Runs one car's life cycle and its fixed step. Start checks the partners, sets up the wheels and
 * converts the settings to rad/s and newtons; a car that fails a check is switched off. Each step
 * samples the body once, passes a fresh context through the stages in a fixed order, then writes
 * forces, yaw rate and a position shift back to the body. Values needed across steps live in the
 * component's fields, not in the context.
 */
#include "game/vehicle/vehicle_physics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

namespace game {

engine::AnimationCurve VehiclePhysics::DefaultBounceCurve() {
  return engine::AnimationCurve{
      {0.0f, 0.0f, 3.273693f, 3.273693f, 0.0f, 0.3333333f},
      {0.30451f, 0.9968722f, -0.3152615f, -0.3152615f, 0.03762035f, 0.3333333f},
      {0.3800983f, 0.00302887f, -13.14812f, -13.14812f, 0.3333333f, 0.0f},
  };
}

void VehiclePhysics::DeriveSettings(float mass) {
  const WheelSuspension& w = *wheels;
  maxBrakeForce = {frontBrakeTorque / w.frontWheelRadius, rearBrakeTorque / w.rearWheelRadius};
  engineSpeedRange = rpmRange / kRpmPerRadPerSecond;
  // The default 200 rpm becomes about 20.9 rad/s; converting again on a second call would shrink
  // it to about 2.2.
  if (!initialised_) antiStallBand /= kRpmPerRadPerSecond;  // in place, once
  initialised_ = true;
  limiterSpeed = limiterRpm / kRpmPerRadPerSecond;
  vehicleInertiaAtWheel = mass * w.rearWheelRadius * w.rearWheelRadius;
  shiftSpeed = shiftRpm / kRpmPerRadPerSecond;
  // Reseeding here makes the shift durations repeat for the same seed and the same requests.
  random.Seed(randomSeed);
}

void VehiclePhysics::InitialiseVehicle() {
  engine::RigidBody* b = body.Get();
  WheelSuspension* w = wheels.Get();
  const char* missing = !b ? "a rigid body" : !w ? "wheels" : !torqueCurve ? "a torque curve"
                        : GearCount() < kNeutralGear + 2 ? "reverse, neutral and a forward gear" : nullptr;
  if (!missing) {
    // Links that are already set are kept; only empty ones are filled, before the wheels are set
    // up.
    if (!w->body) w->body = b;
    if (!w->core) w->core = this;
    w->SetUpWheels();
    if (!w->isSetUp()) missing = "wheels that can be set up";
  }
  if (missing) {
    engine::LogWarning("VehiclePhysics on '" + gameObject().name() + "' needs " + missing + "; switched off");
    SetEnabled(false);
    return;
  }
  // Without this, the previous axle centres would still be the world origin at the first step.
  frontAxlePrevious = w->frontAxleCentre;
  rearAxlePrevious = w->rearAxleCentre;
  DeriveSettings(b->mass());
}

void VehiclePhysics::StepVehicle() {
  engine::RigidBody* b = body.Get();
  WheelSuspension* w = wheels.Get();
  if (!initialised_ || !b || !w || !torqueCurve) return;  // a partner went away: nothing to drive
  VehicleStepContext ctx;
  const engine::Time& clock = engine().time();
  Kinematics({b->velocity(), b->angularVelocity(), b->rotation(), b->mass()}, static_cast<float>(clock.time()),
             static_cast<float>(clock.fixedDeltaTime()), ctx);
  SmoothInputs();
  GearboxAndInputs(ctx);
  w->StepSuspension(dt);
  LoadsBrakesAndSteering(ctx);
  b->AddForce(ctx.centreForce);
  // Runs before TyreForces, so while the rear slides its wheelspin uses the rear force demand left
  // by the previous step.
  EngineAndClutch(ctx);
  TyreForces(ctx);
  YawControl(ctx);
  b->AddForceAtPosition(frontWorldForce, w->frontAxleCentre);
  b->AddForceAtPosition(rearWorldForce, w->rearAxleCentre);
  // Only yaw is replaced; pitch and roll rates go back as sampled at the start of the step.
  b->SetAngularVelocity({ctx.angularVelocity.x, ctx.newYawRate, ctx.angularVelocity.z});
  skidAmounts = SkidAmounts(ctx);
  w->UpdateWheelSlip(dt, WheelSpinRates(), skidAmounts,
                     {w->frontTyreWidth, w->frontTyreWidth, w->rearTyreWidth, w->rearTyreWidth});
  // The yaw rate is read after being set, so the shift matches the new turn: 1 rad/s for 0.02 s is
  // 0.02 rad.
  PivotCorrection(b->angularVelocity().y * dt, pivotZ, pivotX);
}

void VehiclePhysics::PivotCorrection(float angle, float pz, float px) {
  engine::RigidBody* b = body.Get();
  if (!b || angle == 0.0f) return;  // no turn, no shift
  const Quaternion rotation = b->rotation();
  b->SetPositionAndRotation(b->position() - PivotOffset(angle, pz, px, rotation), rotation);
}

// Slot 0 is the root raised by 0.25 m, 1 and 2 are the front and rear axles, and the wheels follow
// from 3. A missing partner leaves its slots at zero.
std::array<Vector3, 7> VehiclePhysics::GetAxlePoints() const {
  std::array<Vector3, 7> points{};
  points[0] = transform().position() + engine::kVectorUp * 0.25f;
  if (const WheelSuspension* w = wheels.Get()) {
    points[1] = w->frontAxleCentre;
    points[2] = w->rearAxleCentre;
    for (int i = 0; i < kWheelCount; ++i)
      if (const engine::GameObject* wheel = w->wheels[i].Get()) points[3 + i] = wheel->transform().position();
  }
  return points;
}

void VehiclePhysics::AddWorldForce(const Vector3& force) {
  if (engine::RigidBody* b = body.Get()) b->AddForce(force);
}

void VehiclePhysics::AddWorldForceAt(const Vector3& force, const Vector3& worldPoint) {
  if (engine::RigidBody* b = body.Get()) b->AddForceAtPosition(force, worldPoint);
}

// A new Ref field must be added here as well, or the remapper will not reach it.
void VehiclePhysics::RemapRefs(engine::RefRemapper& r) {
  r(body);
  r(wheels);
  r(torqueCurve);
  r(playerInput);
  r(aiDriver);
}

}  // namespace game
