// The car's step, stage by stage, on a stub wheel assembly and a body that does not move:
// no physics engine.
#include "game/vehicle/vehicle_physics.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

namespace game {
namespace {

constexpr float kDt = 0.02f;
constexpr float kMass = 1200.0f;
// 1200 * 9.81 / 4 = 2943 N on each wheel, so a level car at rest has 5886 N on each axle, the rear
// load used in many cases below.
constexpr float kWheelLoad = kMass * 9.81f / 4.0f;

// A car on a bench: the stages run in step order, the body keeps the velocity it is given.
struct Bench {
  WheelSuspension wheels;
  ParametricTorqueCurve curve;
  ScriptedCarInput input;
  VehiclePhysics car;
  VehicleStepContext last;
  // Nothing integrates this sample: a test sets velocity or angularVelocity and the stages see the
  // same values on each step. The yaw rate a step works out is therefore read from its context and
  // does not feed the next step.
  CarBodySample body{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, kMass};

  Bench() {
    curve.lowerBound = 104.72f;
    curve.upperBound = 942.48f;
    curve.Start();
    wheels.frontAxleCentreLocal = wheels.frontAxleCentre = {0.0f, 0.0f, 1.3f};
    wheels.rearAxleCentreLocal = wheels.rearAxleCentre = {0.0f, 0.0f, -1.3f};
    wheels.wheelbase = 2.6f;
    wheels.trackWidth = 1.56f;
    // Wheelbase over the tangent of a 30 degree steering angle gives a smallest turn radius of
    // about 4.5 m.
    wheels.minTurnRadius = 2.6f / std::tan(30.0f * engine::kDeg2Rad);
    // Mass times radius squared. The same 0.32 m radius turns road speeds into wheel speeds
    // throughout the tests, as in 20 / 0.32 = 62.5 rad/s.
    wheels.wheelInertia = 20.0f * 0.32f * 0.32f;
    SetLoads(kWheelLoad);
    car.wheels = &wheels;
    car.torqueCurve = &curve;
    car.playerInput = &input;
    car.DeriveSettings(kMass);
    // Starts at the axle's own position, so that its displacement in the first Step is just
    // velocity * kDt and not a jump.
    car.frontAxlePrevious = wheels.frontAxleCentre;
    car.time = 100.0f;
  }

  // Zero stands for an airborne car. The loads stay as set, because the suspension itself never
  // runs on the bench.
  void SetLoads(float perWheel) {
    for (int i = 0; i < kWheelCount; ++i) {
      wheels.springForce[i] = perWheel;
      wheels.upAlignment[i] = 1.0f;
    }
  }

  // Puts the car in a gear as if a shift had just finished.
  void Engage(int gear, float roadWheelSpeed) {
    // Gears are indices into gearRatios: 0 is reverse, 1 neutral, 2 first, and so on up to 7, the
    // top gear.
    car.gear = gear;
    car.totalRatio = car.gearRatios[static_cast<std::size_t>(gear)] * car.finalDriveRatio;
    // Neutral has a ratio of zero, so its inverse is stored as zero too; dividing would give
    // infinity and spoil the reflected inertia.
    car.inverseTotalRatio = car.totalRatio == 0.0f ? 0.0f : 1.0f / car.totalRatio;
    car.reflectedInertia = car.inverseTotalRatio * car.inverseTotalRatio * car.vehicleInertiaAtWheel;
    car.roadWheelSpeed = car.drivenWheelSpeed = roadWheelSpeed;
    // Engine and wheels agree through the ratio and the clutch is closed, so a test starts with no
    // slip across the clutch.
    car.engineSpeed = roadWheelSpeed * car.totalRatio;
    car.clutchDisengage = 0.0f;
  }

  // Each step gets a fresh context that the stages fill in turn, so a stage called alone needs the
  // context fields it reads set by hand. The axle centres are moved in the middle, before the
  // loads and steering stage, in place of the suspension following the body. The finished context
  // is kept in last for the checks.
  void Step() {
    VehicleStepContext ctx;
    car.Kinematics(body, car.time + kDt, kDt, ctx);
    car.SmoothInputs();
    car.GearboxAndInputs(ctx);
    wheels.frontAxleCentre += body.velocity * kDt;
    wheels.rearAxleCentre += body.velocity * kDt;
    car.LoadsBrakesAndSteering(ctx);
    car.EngineAndClutch(ctx);
    car.TyreForces(ctx);
    car.YawControl(ctx);
    last = ctx;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest step count, so a quotient just below a whole number does
    // not lose a step.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Step();
  }
};

// --- Gearbox ---------------------------------------------------------------------------

TEST(VehiclePhysics, AutomaticGearboxDecisions) {
  struct Case {
    const char* what;
    int gear;
    float throttle, brake, handbrake;
    float roadWheelSpeed;  // w = roadWheelSpeed * totalRatio of the gear
    bool rearGripping;
    float rearLoad;
    int wanted;  // -1: no shift
  };
  // In first gear the total ratio is 4.055 * 3.85 = 15.6, so a road wheel speed of 60 means about
  // 937 rad/s at the engine. The gripping and sliding rows use the same speeds on purpose: at 75
  // in third, a gripping car stays in gear while a sliding one shifts down. In top gear a gripping
  // car asks for gear 7 again, which differs from asking for no shift.
  const Case cases[] = {
      {"first, at rest, brake", 2, 0, 1, 0, 0, true, 5886, 1},
      {"first, at rest, brake and handbrake", 2, 0, 1, 1, 0, true, 5886, -1},
      {"first, above the upshift speed", 2, 1, 0, 0, 60, true, 5886, 3},
      {"neutral, throttle", 1, 1, 0, 0, 0, true, 5886, 2},
      {"neutral, brake", 1, 0, 1, 0, 0, true, 5886, 0},
      {"neutral, throttle with the handbrake", 1, 1, 0, 1, 0, true, 5886, -1},
      {"reverse, throttle, slow", 0, 1, 0, 0, -5, true, 5886, 1},
      {"reverse, throttle, fast", 0, 1, 0, 0, -20, true, 5886, -1},
      {"third, above the upshift speed, gripping", 4, 1, 0, 0, 140, true, 5886, 5},
      {"third, above the upshift speed, sliding, torque to spare", 4, 1, 0, 0, 140, false, 5000, 5},
      {"third, above the upshift speed, sliding, no torque to spare", 4, 1, 0, 0, 140, false, 8000, -1},
      {"second, just under the downshift speed", 3, 1, 0, 0, 18, true, 5886, 2},
      {"second, just over the downshift speed", 3, 1, 0, 0, 19, true, 5886, -1},
      {"third, gripping, under up - hysteresis", 4, 1, 0, 0, 73, true, 5886, 3},
      {"third, gripping, over up - hysteresis", 4, 1, 0, 0, 75, true, 5886, -1},
      {"third, sliding, under up", 4, 1, 0, 0, 75, false, 5886, 3},
      {"top, gripping, above the upshift speed", 7, 1, 0, 0, 260, true, 5886, 7},
      {"top, sliding, above the upshift speed", 7, 1, 0, 0, 260, false, 1000, -1},
  };
  for (const Case& c : cases) {
    Bench b;
    b.Engage(c.gear, c.roadWheelSpeed);
    b.car.throttleInput = c.throttle;
    b.car.brakeInput = c.brake;
    b.car.handbrakeInput = c.handbrake;
    b.car.rearGripping = c.rearGripping;
    b.car.axleLoad.y = c.rearLoad;
    VehicleStepContext ctx;
    // Only the decision stage runs, so the pedal values set above reach it unsmoothed.
    b.car.AutomaticDecisions(ctx);
    // The target gear is read only when a shift has started; otherwise shiftGears[1] does not
    // describe a decision made here.
    EXPECT_EQ(b.car.shiftPhase == 1 ? b.car.shiftGears[1] : -1, c.wanted) << c.what;
  }
}

TEST(VehiclePhysics, NeutralHoldsTheBrakeAndReverseSwapsThePedals) {
  Bench b;
  VehicleStepContext ctx;
  b.car.throttleInput = 0.0f;
  b.car.handbrakeInput = 1.0f;  // no shift out of neutral
  b.car.GearboxAndInputs(ctx);
  // Full brake although the brake pedal is at 0: neutral holds the car by itself.
  EXPECT_EQ(ctx.brake, 1.0f);

  // In reverse the brake pedal drives and the throttle brakes, so pedals of 0.3 and 0.7 come out
  // as throttle 0.7 and brake 0.3. The throttle is kept on the car, the brake in the step context.
  b.Engage(0, 0.0f);
  b.car.throttleInput = 0.3f;
  b.car.brakeInput = 0.7f;
  b.car.handbrakeInput = 1.0f;
  b.car.GearboxAndInputs(ctx);
  EXPECT_EQ(b.car.throttle, 0.7f);
  EXPECT_EQ(ctx.brake, 0.3f);
}

TEST(VehiclePhysics, RequestsWithinTheShiftGuardAreIgnored) {
  Bench b;
  b.car.automaticGearbox = false;
  b.car.RequestGear(2);
  ASSERT_EQ(b.car.shiftPhase, 1);
  const float guard = b.car.shiftDurationRange.y + 0.25f;
  // The phase is cleared by hand so that only the time since the last shift can refuse the next
  // request.
  b.car.shiftPhase = 0;
  b.car.time += guard - 0.01f;
  b.car.RequestGear(3);
  EXPECT_EQ(b.car.shiftGears[1], 2) << "too soon";
  b.car.requestedGear = 4;
  VehicleStepContext ctx;
  b.car.GearboxAndInputs(ctx);
  EXPECT_EQ(b.car.shiftGears[1], 2) << "too soon, also through requestedGear";
  // The clock goes from 0.01 s short of the guard to 0.01 s past it, so the request still held in
  // requestedGear now goes through.
  b.car.time += 0.02f;
  b.car.GearboxAndInputs(ctx);
  EXPECT_EQ(b.car.shiftGears[1], 4);
  EXPECT_EQ(b.car.requestedGear, 4) << "the caller resets it";
}

TEST(VehiclePhysics, ShiftPhasesAndTheClutchRamp) {
  // Top gear, gripping, above the upshift speed: a shift into the same gear runs in full.
  Bench b;
  b.body.velocity = {0.0f, 0.0f, 90.0f};
  // 90 / 0.32 is about 281 rad/s, above the 260 at which the gearbox table already asks for
  // another shift in top gear.
  b.Engage(7, 90.0f / 0.32f);
  b.input.controls.throttle = 1.0f;
  b.car.throttleInput = 1.0f;
  std::vector<int> phases;
  float highestRamp = 0.0f;
  float rampAtEnd = 1.0f;
  // Stops as soon as the third phase is the idle one, before the still fast car can start another
  // shift. The cap of 60 steps, 1.2 s, ends the loop if a phase never comes.
  for (int i = 0; i < 60 && !(phases.size() == 3 && phases.back() == 0); ++i) {
    b.Step();
    // Only changes are recorded, so the list holds the order of the phases and not their lengths.
    if (phases.empty() || phases.back() != b.car.shiftPhase) phases.push_back(b.car.shiftPhase);
    highestRamp = std::max(highestRamp, b.last.shiftClutchRamp);
    // Overwritten on every step, so it ends as the ramp on the step in which the shift finished.
    rampAtEnd = b.last.shiftClutchRamp;
  }
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(b.car.gear, 7);
  EXPECT_EQ(highestRamp, 1.0f);
  EXPECT_EQ(rampAtEnd, 0.0f);
  EXPECT_EQ(b.car.shiftProgress, -1.0f);
}

TEST(VehiclePhysics, ShiftsToAndFromNeutralStoreAZeroRatio) {
  Bench b;
  b.Engage(2, 0.0f);
  b.car.RequestGear(1);
  EXPECT_EQ(b.car.shiftRatio, Vector2(0.0f));
  VehicleStepContext ctx;
  // 0.6 s is longer than the shift, so a single ShiftProgress call carries it to its end.
  b.car.time += 0.6f;
  b.car.ShiftProgress(ctx);
  EXPECT_EQ(b.car.gear, 1);
  EXPECT_EQ(b.car.totalRatio, 0.0f);
  EXPECT_EQ(b.car.reflectedInertia, 0.0f);

  // Clears the guard and the phase, so the request out of neutral is accepted straight away.
  b.car.lastShiftTime = -10.0f;
  b.car.shiftPhase = 0;
  b.car.RequestGear(2);
  // The pair holds the new gear's total ratio, about 15.61, and its inverse, about 0.064. Neutral
  // has no finite inverse, which is why its pair is all zero.
  EXPECT_NEAR(b.car.shiftRatio.x, 4.055f * 3.85f, 1e-4f);
  EXPECT_NEAR(b.car.shiftRatio.y, 1.0f / (4.055f * 3.85f), 1e-6f);
}

// --- Engine and clutch -----------------------------------------------------------------

TEST(VehiclePhysics, LimiterKindsAtFullThrottleInNeutral) {
  struct Case {
    RevLimiterKind kind;
    float low, high;  // band of the engine speed once settled, rad/s
  };
  // 8400 rpm is about 879.6 rad/s, and 9000 rpm below about 942.5 rad/s.
  const float L = 8400.0f / kRpmPerRadPerSecond;
  const float top = 9000.0f / kRpmPerRadPerSecond;
  // Whatever the kind, the engine stops accelerating once past L with the throttle open, so
  // it never gets near the top-speed limit.
  const Case cases[] = {
      {RevLimiterKind::None, L, L + 5.0f},
      {RevLimiterKind::ThrottleLimit, L - 1.0f, L + 1e-2f},
      {RevLimiterKind::FuelCut, L - 12.0f, L + 6.0f},
  };
  for (const Case& c : cases) {
    Bench b;
    b.car.automaticGearbox = false;
    b.car.limiterKind = c.kind;
    b.input.controls.throttle = 1.0f;
    float highest = 0.0f;
    // 250 steps are 5 s. The first 3 s let the engine spin up and settle; the bands are checked on
    // the last 2 s, while the highest speed is tracked throughout.
    for (int i = 0; i < 250; ++i) {
      b.Step();
      highest = std::max(highest, b.car.engineSpeed);
      if (i < 150) continue;
      EXPECT_GE(b.car.engineSpeed, c.low) << static_cast<int>(c.kind);
      EXPECT_LE(b.car.engineSpeed, c.high) << static_cast<int>(c.kind);
      // Past the limit the displayed rpm no longer follows the engine speed: it moves around 8400
      // with the bounce curve, scaled by 10.
      if (b.car.engineSpeed > L) {
        EXPECT_NEAR(b.car.engineRpm, 8400.0f + 10.0f * b.car.limiterBounceCurve.Evaluate(b.car.time), 0.01f);
      }
    }
    EXPECT_LE(highest, top + 1e-3f);
    EXPECT_EQ(b.car.gear, 1);
    EXPECT_EQ(b.last.transmittedTorque, 0.0f) << "neutral passes no torque";
  }
}

TEST(VehiclePhysics, EngineSettlesAtIdle) {
  Bench b;
  b.Run(3.0f);
  // 1000 rpm is about 104.7 rad/s. With no pedal pressed the automatic gearbox stays in neutral,
  // so the engine settles without any load from the wheels.
  EXPECT_NEAR(b.car.engineSpeed, 1000.0f / kRpmPerRadPerSecond, 0.01f);
  EXPECT_NEAR(b.car.engineRpm, 1000.0f, 0.1f);
  EXPECT_EQ(b.car.gear, 1);
}

TEST(VehiclePhysics, UpshiftMatchesTheNewGearsSpeed) {
  Bench b;
  b.car.automaticGearbox = false;
  b.body.velocity = {0.0f, 0.0f, 20.0f};
  b.Engage(4, 20.0f / 0.32f);
  b.input.controls.throttle = 0.4f;
  b.car.throttleInput = 0.4f;
  b.Run(0.5f);
  b.car.RequestGear(5);
  // 62.5 rad/s at the wheels times 1.192 * 3.85 gives about 287 rad/s, the engine speed that fits
  // the new gear at an unchanged road speed.
  const float newSpeed = 20.0f / 0.32f * 1.192f * 3.85f;
  float atRampEnd = -1.0f;
  bool ramped = false;
  for (int i = 0; i < 60 && atRampEnd < 0.0f; ++i) {
    b.Step();
    if (b.last.shiftClutchRamp > 0.5f) ramped = true;
    // The ramp is also zero before the clutch opens, so a zero counts only once the ramp has been
    // above one half. The engine speed is then taken on the first step with the clutch closed
    // again.
    if (ramped && b.last.shiftClutchRamp == 0.0f) atRampEnd = b.car.engineSpeed;
  }
  ASSERT_GT(atRampEnd, 0.0f);
  EXPECT_NEAR(atRampEnd, newSpeed, 0.03f * newSpeed);
  EXPECT_EQ(b.car.gear, 5);
}

TEST(VehiclePhysics, SlidingRearSpinsTheDrivenWheels) {
  struct Case {
    const char* what;
    float handbrake, rearLoad;
  };
  const Case cases[] = {{"throttle held", 0.0f, 5886.0f}, {"handbrake", 1.0f, 5886.0f}, {"airborne", 0.0f, 0.0f}};
  for (const Case& c : cases) {
    Bench b;
    b.Engage(3, 30.0f);
    // Set by hand, because TyreForces, which would judge the grip, does not run in this test.
    b.car.rearGripping = false;
    b.car.throttle = b.car.throttleInput = 1.0f;
    b.car.handbrakeInput = c.handbrake;
    b.car.axleLoad = {5886.0f, c.rearLoad, 5886.0f + c.rearLoad};
    b.car.rearForceDemand = {0.0f, 3000.0f};
    VehicleStepContext ctx;
    for (int i = 0; i < 100; ++i) b.car.EngineAndClutch(ctx);
    // The airborne case is tested first: it holds the throttle too, but without load on the rear
    // axle there must be no wheel spin excess.
    if (c.rearLoad == 0.0f) {
      EXPECT_EQ(b.car.wheelSpinExcess, 0.0f) << c.what;
    } else if (c.handbrake == 0.0f) {
      EXPECT_GT(b.car.wheelSpinExcess, 0.0f) << c.what;
      EXPECT_GT(b.car.drivenWheelSpeed, b.car.roadWheelSpeed) << c.what;
    } else {
      EXPECT_NEAR(b.car.drivenWheelSpeed, 0.0f, 1e-3f) << c.what;
      // With the handbrake on, the stage also takes the throttle away, although the test set it to
      // 1.
      EXPECT_EQ(b.car.throttleInput, 0.0f) << c.what;
    }
  }
}

// --- Tyres -----------------------------------------------------------------------------

TEST(VehiclePhysics, FrictionLimitOfOneWheel) {
  struct Case {
    Vector2 demand, peak;
    float load, n;
    Vector2 force;
    bool slides;
  };
  const Vector2 sliding{0.7f, 0.7f};
  // The demand is measured as ((x / peak x)^n + (y / peak y)^n)^(1/n) and compared with the load.
  // Past the load, each component becomes demand * sliding grip * load / measure: (600, 800)
  // measures 1000, so a load of 500 leaves (210, 280). A higher n makes the limit squarer, so the
  // same demand measures only 857 at n = 4 and grips under a load of 900. With no load and no
  // demand nothing slides, and any demand without load slides with zero force.
  const Case cases[] = {
      {{300, 400}, {1, 1}, 1000, 2, {300, 400}, false},               // measure 500
      {{600, 800}, {1, 1}, 500, 2, {0.7f * 600 / 2, 0.7f * 800 / 2}, true},  // measure 1000
      {{600, 800}, {1, 1}, 1000, 2, {600, 800}, false},               // on the ellipse: grips
      {{600, 800}, {2, 1}, 500, 2, Vector2(0.7f * 600, 0.7f * 800) * 500.0f / std::sqrt(300.0f * 300 + 800 * 800), true},
      {{600, 800}, {1, 1}, 900, 4, {600, 800}, false},  // (600^4 + 800^4)^(1/4) = 857
      {{600, 800}, {1, 1}, 900, 2, Vector2(0.7f * 600, 0.7f * 800) * 0.9f, true},
      {{0, 0}, {1, 1}, 0, 2, {0, 0}, false},
      {{0, 500}, {1, 1}, 0, 2, {0, 0}, true},
  };
  for (const Case& c : cases) {
    bool slides = false;
    const Vector2 f = VehiclePhysics::FrictionLimit(c.demand, c.peak, sliding, c.load, c.n, slides);
    EXPECT_NEAR(f.x, c.force.x, 0.01f) << c.demand.x << "," << c.demand.y << " n=" << c.n;
    EXPECT_NEAR(f.y, c.force.y, 0.01f) << c.demand.x << "," << c.demand.y << " n=" << c.n;
    EXPECT_EQ(slides, c.slides) << c.demand.x << "," << c.demand.y << " n=" << c.n;
  }
}

TEST(VehiclePhysics, GripComesFromTheSurfaceUnderEachWheel) {
  Bench b;
  auto ice = std::make_shared<SurfaceProperties>();
  // The first value is the peak grip and the second the sliding grip, as the checks below show.
  ice->grip = {0.3f, 0.2f, 0.0f};
  b.wheels.surface[FrontRight] = ice;
  b.wheels.surface[RearRight] = ice;
  // Given as (longitudinal, lateral), while the grip vectors in the context are (lateral,
  // longitudinal), so the two factors change places.
  b.car.rearGrip = {0.8f, 1.1f};
  VehicleStepContext ctx;
  ctx.mass = kMass;
  b.car.LoadsBrakesAndSteering(ctx);
  EXPECT_EQ(ctx.peakGrip[FrontLeft], Vector2(1.0f, 1.0f)) << "untagged";
  EXPECT_EQ(ctx.slidingGrip[FrontLeft], Vector2(0.7f, 0.7f)) << "untagged";
  EXPECT_EQ(ctx.peakGrip[FrontRight], Vector2(0.3f, 0.3f));
  EXPECT_EQ(ctx.peakGrip[RearLeft], Vector2(1.1f, 0.8f)) << "(lateral, longitudinal)";
  EXPECT_EQ(ctx.slidingGrip[RearRight], Vector2(0.2f * 1.1f, 0.2f * 0.8f));
  EXPECT_EQ(b.car.axleLoad, Vector3(2 * kWheelLoad, 2 * kWheelLoad, 4 * kWheelLoad));
  // Both axles carry 5886 N, so the front's share is half the mass, 600 kg.
  EXPECT_EQ(ctx.fm, kMass / 2);
}

TEST(VehiclePhysics, BrakeForcesStayWithinTheirBounds) {
  struct Case {
    float speed, brake, handbrake, throttle;
  };
  const Case cases[] = {{20, 1, 0, 0}, {20, 0.3f, 0, 0}, {5, 0, 1, 0}, {30, 0, 0, 0}, {-8, 0, 0, 0.6f}};
  for (const Case& c : cases) {
    Bench b;
    b.body.velocity = {0.0f, 0.0f, c.speed};
    b.Engage(c.speed >= 0 ? 3 : 0, c.speed / 0.32f);
    b.car.automaticGearbox = false;
    b.input.controls = {0.0f, c.throttle, c.brake, 0.0f, c.handbrake, false, false};
    // Preset to the scripted values, so the first step already has the pedals fully applied
    // instead of waiting for the smoothing.
    b.car.brakeInput = c.brake;
    b.car.handbrakeInput = c.handbrake;
    for (int i = 0; i < 20; ++i) {
      b.Step();
      const float tt = b.last.transmittedTorque;
      // A positive transmitted torque drives and a negative one is engine braking; either reaches
      // the road through the ratio and the clutch, divided by the wheel radius. Once the drive is
      // taken off, what is left of the rear force may not exceed engine braking plus the rear
      // brakes.
      const float drive = std::max(0.0f, tt) * b.car.totalRatio * b.car.clutchEngage / 0.32f;
      const float engineBraking = std::fabs(std::max(0.0f, -tt) * b.car.totalRatio * b.car.clutchEngage / 0.32f);
      EXPECT_LE(std::fabs(b.last.rearLongitudinal - drive), engineBraking + b.last.brakeForce.y + 1e-2f)
          << "speed " << c.speed;
      EXPECT_LE(std::fabs(b.car.frontForceDemand.y), b.last.brakeForce.x + 1e-2f) << "speed " << c.speed;
      EXPECT_LE(b.last.brakeForce.y, b.car.maxBrakeForce.y);
    }
  }
}

TEST(VehiclePhysics, SteeringAndFrontBrakingShareOneUnitCircle) {
  for (float steer : {1.0f, -1.0f, 0.4f}) {
    Bench b;
    b.body.velocity = {0.0f, 0.0f, 15.0f};
    b.car.steerInput = steer;
    b.car.brakeInput = 1.0f;
    b.car.automaticGearbox = false;
    b.input.controls = {steer, 0.0f, 1.0f, 0.0f, 0.0f, false, false};
    b.Step();
    // Brake force over front load is the share of grip used for braking. A steer of 0.4 leaves at
    // most sqrt(1 - 0.16), about 0.92, for the brakes. At full lock the brake must still get
    // something, so the steering has to give way as well.
    const float frontUse = b.last.brakeForce.x / b.last.fl;
    EXPECT_LE(frontUse * frontUse + b.car.steer * b.car.steer, 1.0f + 1e-5f) << "steer " << steer;
    EXPECT_GT(b.last.brakeForce.x, 0.0f);
    EXPECT_EQ(b.car.steer > 0.0f, steer > 0.0f);
  }
}

TEST(VehiclePhysics, DrivingBackwardsUsesTheBodyVelocityAndFoldsTheWheels) {
  Bench b;
  b.car.automaticGearbox = false;
  const Vector3 v{1.0f, 0.0f, -6.0f};  // backwards, drifting toward +x
  b.body.velocity = v;
  b.Engage(0, -6.0f / 0.32f);
  b.car.drivenWheelSpeed = 40.0f;  // spinning forward: must not matter backwards
  b.input.controls.brake = b.car.brakeInput = 1.0f;
  b.input.controls.clutch = b.car.clutchInput = 1.0f;  // no drive, no engine braking
  b.car.clutchDisengage = 1.0f;
  b.Step();
  EXPECT_LT(b.car.signedSpeed, 0.0f);
  EXPECT_GT(b.last.rearLongitudinal, 0.0f) << "brakes against the backward motion";
  // Stopping 1 m/s of sideways motion of the rear's 600 kg within one 0.02 s step would take 30000
  // N, far above the cap of 5886 + 1000 = 6886 N.
  EXPECT_EQ(b.car.rearForceDemand.x, -(b.last.rl + 1000.0f)) << "cancels the sideways motion, capped";
  // The velocity points about 170 degrees from forward: folded, the wheels point along it.
  EXPECT_NEAR(b.wheels.steerAngle, -std::atan(1.0f / 6.0f) * kDegreesPerRadian, 0.01f);
}

TEST(VehiclePhysics, AirborneCarMakesNoTyreForce) {
  Bench b;
  b.SetLoads(0.0f);
  b.body.velocity = {2.0f, -1.0f, 25.0f};
  b.Engage(4, 25.0f / 0.32f);
  b.input.controls = {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, false, false};
  b.car.throttleInput = 1.0f;
  for (int i = 0; i < 10; ++i) {
    b.Step();
    // Exact comparison also catches NaN, which equals nothing; a load share of zero over zero
    // would show up here.
    EXPECT_EQ(b.car.frontForce, Vector2(0.0f));
    EXPECT_EQ(b.car.rearForce, Vector2(0.0f));
    EXPECT_EQ(b.car.wheelSpinExcess, 0.0f);
    EXPECT_EQ(b.last.newYawRate, 0.0f);
  }
}

// --- Yaw -------------------------------------------------------------------------------

TEST(VehiclePhysics, StandingCarDoesNotRotate) {
  Bench b;
  b.body.angularVelocity = {0.0f, 0.7f, 0.0f};
  b.input.controls.steering = 1.0f;
  b.car.steerInput = 1.0f;
  b.Step();
  // The body turns at 0.7 rad/s and the wheels are at full lock, yet with no speed the result is
  // zero, not a slow decay.
  EXPECT_EQ(b.last.newYawRate, 0.0f);
  EXPECT_EQ(b.car.turnRadius, 0.0f);
}

TEST(VehiclePhysics, YawRateFollowsItsTargetWithinTheAccelerationLimit) {
  // 10 m/s, both axles gripping with no longitudinal force: a = (fl + rl) * 0.75 / mass.
  const float a = 2.0f * 2.0f * kWheelLoad * 0.75f / kMass;
  // a is 7.36 m/s², half of it is asked for by the steer of 0.5, and yaw rate is lateral
  // acceleration over speed: about 0.37 rad/s.
  const float target = a * 0.5f / 10.0f;
  const float slidingTarget = target * (1.0f + 0.7f) / 2.0f;  // the sliding rear's lateral friction
  const float gain = 0.15f + (2.5f - 0.15f) * 0.2f;
  // The gain is 0.62, so one step may change the yaw rate by about 0.047 rad/s.
  const float step = gain * 9.81f / 2.6f * kDt;  // the largest change in one step
  auto yawAfter = [](float yawBefore, float slip, bool rearGripping) {
    Bench b;
    b.car.speed = b.car.signedSpeed = 10.0f;
    b.car.speedSquared = 100.0f;
    b.car.steer = b.car.steerInput = 0.5f;
    b.car.handbrakeInput = 1.0f;
    b.car.slipAngle = slip;
    b.car.rearGripping = rearGripping;
    b.car.dt = kDt;
    VehicleStepContext ctx;
    ctx.mass = kMass;
    ctx.fl = ctx.rl = 2.0f * kWheelLoad;
    ctx.tl = 4.0f * kWheelLoad;
    ctx.rearLongitudinal = 2000.0f;
    ctx.angularVelocity.y = yawBefore;
    b.car.YawControl(ctx);
    return ctx.newYawRate;
  };
  struct Case {
    const char* what;
    float yawBefore, slip;
    bool rearGripping;
    float want;
  };
  // Half a step from the target, the rate lands on it exactly; from 0 or 1 it moves by one full
  // step toward it. The sliding row uses a slip of 50 degrees, where the drift boost has faded
  // out.
  const Case cases[] = {
      {"close to the target", target - 0.5f * step, 0.0f, true, target},
      {"far below it", 0.0f, 0.0f, true, step},
      {"far above it", 1.0f, 0.0f, true, 1.0f - step},
      {"sliding past the fade: no boost", slidingTarget - 0.5f * step, 50.0f, false, slidingTarget},
  };
  for (const Case& c : cases) EXPECT_NEAR(yawAfter(c.yawBefore, c.slip, c.rearGripping), c.want, 1e-4f) << c.what;
  EXPECT_GT(yawAfter(slidingTarget - 0.5f * step, 10.0f, false), slidingTarget + 1e-3f)
      << "sliding within the fade: boosted";
}

TEST(VehiclePhysics, DriftBoostFadesWithTheSlipAngle) {
  VehiclePhysics car;
  // Full up to 36 degrees, then linear down to zero at 45: 40.5 lies halfway and gives 0.5. The
  // sign of the slip does not matter.
  const float cases[][2] = {{0.0f, 1.0f}, {36.0f, 1.0f}, {-36.0f, 1.0f}, {40.5f, 0.5f}, {45.0f, 0.0f}, {60.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(car.DriftFade(c[0]), c[1], 1e-5f) << "slip " << c[0];
}

TEST(VehiclePhysics, DriftAmountAndPivot) {
  struct Case {
    bool rearGripping;
    float speed;
    float wantDrift, wantPivotZ;
  };
  // The drift amount moves by 2.5 * 0.02 = 0.05 a step, from 0.5 to 0.45 or 0.55. The pivot slides
  // with it from the rear axle at -1.3 toward the front, giving -0.13 or 0.13, but stays at the
  // rear when the car rolls backwards.
  const Case cases[] = {
      {true, 10.0f, 0.5f - 2.5f * kDt, -1.3f + (0.5f - 2.5f * kDt) * 2.6f},
      {false, 10.0f, 0.5f + 2.5f * kDt, -1.3f + (0.5f + 2.5f * kDt) * 2.6f},
      {false, -10.0f, 0.5f + 2.5f * kDt, -1.3f},  // backwards: the rear axle line
  };
  for (const Case& c : cases) {
    Bench b;
    b.car.driftAmount = 0.5f;
    b.car.rearGripping = c.rearGripping;
    b.car.speed = std::fabs(c.speed);
    b.car.speedSquared = c.speed * c.speed;
    b.car.signedSpeed = c.speed;
    VehicleStepContext ctx;
    ctx.mass = kMass;
    b.car.dt = kDt;
    b.car.YawControl(ctx);
    EXPECT_NEAR(b.car.driftAmount, c.wantDrift, 1e-6f);
    EXPECT_NEAR(b.car.pivotZ, c.wantPivotZ, 1e-5f) << "speed " << c.speed;
  }
}

TEST(VehiclePhysics, YawRateNeverExceedsSpeedOverTheRadius) {
  // The fixed seed repeats the same cases on each run, so a reported case number can be found
  // again.
  engine::Random random(11);
  for (int i = 0; i < 300; ++i) {
    Bench b;
    const float speed = random.Range(0.0f, 40.0f);
    b.car.speed = speed;
    b.car.speedSquared = speed * speed;
    b.car.signedSpeed = random.Value() < 0.2f ? -speed : speed;
    b.car.steer = b.car.steerInput = random.Range(-1.0f, 1.0f);
    b.car.throttleInput = random.Value();
    b.car.handbrakeInput = random.Value();
    b.car.slipAngle = random.Range(-90.0f, 90.0f);
    b.car.rearGripping = random.Value() < 0.5f;
    b.car.frontGripping = random.Value() < 0.5f;
    b.car.driftAmount = random.Value();
    b.car.dt = kDt;
    VehicleStepContext ctx;
    ctx.mass = kMass;
    ctx.fl = ctx.rl = random.Range(0.0f, 8000.0f);
    ctx.tl = ctx.fl + ctx.rl;
    ctx.rearLongitudinal = random.Range(-8000.0f, 8000.0f);
    // Often more than the cap allows: at 5 m/s without drift it is about 1.1 rad/s. The cap
    // therefore has to hold at once, even where the limit on the change per step would allow only
    // a slower approach.
    ctx.angularVelocity.y = random.Range(-6.0f, 6.0f);
    b.car.YawControl(ctx);
    // Computed after YawControl, which has already moved driftAmount, so the radius matches the
    // one for this step.
    const float R = engine::Lerp(b.wheels.minTurnRadius, b.car.driftPivotRadius, b.car.driftAmount);
    ASSERT_LE(std::fabs(ctx.newYawRate), speed / R + 1e-4f) << "case " << i;
  }
}

TEST(VehiclePhysics, PivotCorrectionTurnsAboutThePivotToFirstOrder) {
  const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(VehiclePhysics::PivotOffset(0.0f, -1.3f, 0.78f, identity), Vector3(0.0f));
  // The offset as tuned: ((1 - c) px + s pz, 0, (1 - c) pz - s px), turned by the car's rotation.
  const float a = 0.3f, s = std::sin(a), c = std::cos(a);
  const Quaternion yaw = engine::AngleAxis(90.0f, engine::kVectorUp);
  const Vector3 turned = VehiclePhysics::PivotOffset(a, -1.3f, 0.78f, yaw);
  const Vector3 local{(1 - c) * 0.78f + s * -1.3f, 0.0f, (1 - c) * -1.3f - s * 0.78f};
  EXPECT_NEAR(glm::length(turned - yaw * local), 0.0f, 1e-5f);
  // For a small step, taking the offset off and turning about the origin matches a turn
  // about the pivot up to second order.
  for (float angle : {0.01f, -0.02f}) {
    const Vector3 pivot{0.78f, 0.0f, -1.3f};
    const Quaternion q = engine::AngleAxis(angle * kDegreesPerRadian, engine::kVectorUp);
    const Vector3 aboutPivot = pivot + q * (-pivot);  // where the origin goes
    // The arguments are z first, then x. The offset is what gets subtracted from the position,
    // hence the minus sign.
    const Vector3 corrected = -VehiclePhysics::PivotOffset(angle, pivot.z, pivot.x, identity);
    // The pivot is about 1.52 m from the origin, so at 0.01 rad the origin moves about 0.015 m
    // while the error allowed is only about 0.0003 m.
    EXPECT_NEAR(glm::length(corrected - aboutPivot), 0.0f, 2.0f * angle * angle * glm::length(pivot));
  }
}

}  // namespace
}  // namespace game
