// The test car driven headless through the engine loop with scripted input, one row of
// phases per car mass.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/test_car.h"

namespace game {
namespace {

constexpr double kStep = 0.02;

enum class Ground { Box, Mesh };

// The test car on its ground in an engine stepped by the test clock; `adjust` runs in the
// scene builder, before anything starts.
class Drive {
 public:
  explicit Drive(float mass = 1200.0f, Ground ground = Ground::Box,
                 const std::function<void(engine::Scene&, TestCar&)>& adjust = {}) {
    engine_.AddSystem<engine::PhysicsWorld>();
    engine_.RegisterScene(0, "drive", [&](engine::Scene& scene) {
      if (ground == Ground::Box)
        BuildTestGround(scene);
      else
        BuildMeshGround(scene, 40.0f, 2.0f);
      car_ = BuildTestCar(scene, {.mass = mass});
      if (adjust) adjust(scene, car_);
    });
    engine_.Boot();
  }

  TestCar& car() { return car_; }
  VehiclePhysics& physics() { return *car_.physics; }
  CarControls& controls() { return car_.input->controls; }
  float time() const { return static_cast<float>(engine_.time().physicsTime()); }

  void Frame() { engine_.Frame(kStep); }

  // Runs for at most `seconds`, stopping early once `done` holds; calls `each` every step.
  bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      Frame();
      if (each) each();
      if (done && done()) return true;
    }
    return !done;
  }
  // Accelerates until the speed reaches v (m/s).
  bool SpeedUpTo(float v, float steering = 0.0f) {
    controls() = {steering, 1.0f, 0.0f, 0.0f, 0.0f, false, false};
    return RunUntil(20.0f, [&] { return physics().speed >= v; });
  }

  Vector3 Up() const { return car_.root->transform().up(); }
  Vector3 Forward() const { return car_.root->transform().forward(); }

 private:
  engine::Engine engine_;
  TestCar car_;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectSane(Drive& d, const char* phase) {
  const VehiclePhysics& p = d.physics();
  ASSERT_TRUE(Finite(d.car().body->velocity())) << phase;
  ASSERT_TRUE(Finite(d.car().body->angularVelocity())) << phase;
  ASSERT_TRUE(Finite(d.car().root->transform().position())) << phase;
  ASSERT_TRUE(std::isfinite(p.engineSpeed) && std::isfinite(p.drivenWheelSpeed)) << phase;
  ASSERT_LE(p.engineRpm, 9000.0f) << phase;
  ASSERT_GT(d.car().root->transform().position().y, 0.0f) << phase << ": above the ground";
}

class VehicleDrive : public ::testing::TestWithParam<float> {};

TEST_P(VehicleDrive, DrivesShiftsBrakesReversesSteersAndDrifts) {
  const float mass = GetParam();
  Drive d(mass);
  VehiclePhysics& p = d.physics();
  WheelSuspension& w = *d.car().wheels;

  // 1. Settle with no input: held in neutral at idle, each spring carrying a quarter.
  d.RunUntil(2.0f, {});
  EXPECT_LT(p.speed, 1e-3f);
  EXPECT_EQ(p.gear, kNeutralGear);
  EXPECT_NEAR(p.engineRpm, 1000.0f, 1.0f);
  for (int i = 0; i < kWheelCount; ++i) {
    EXPECT_NEAR(w.springForce[i], mass * 9.81f / 4.0f, 0.01f * mass * 9.81f / 4.0f) << "wheel " << i;
    EXPECT_NEAR(w.length[i], w.staticLength[i], 2e-3f) << "wheel " << i;
    EXPECT_TRUE(w.grounded[i]);
    EXPECT_EQ(w.surface[i]->offTrackWeight, 1.0f);
  }
  EXPECT_EQ(w.offTrackSum, 4.0f);

  // 2. Full throttle for 10 s: the gears climb, the speed rises, the car stays upright.
  d.controls() = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, false, false};
  int highestGear = p.gear;
  float lastSpeed = 0.0f;
  std::vector<int> gears{p.gear};
  d.RunUntil(10.0f, {}, [&] {
    ExpectSane(d, "full throttle");
    EXPECT_GT(glm::dot(d.Up(), engine::kVectorUp), 0.95f);
    if (p.gear != gears.back()) gears.push_back(p.gear);
    highestGear = std::max(highestGear, p.gear);
  });
  lastSpeed = p.speed;
  EXPECT_GE(highestGear, 4) << "gears climb";
  for (std::size_t i = 1; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1) << "one gear at a time";
  EXPECT_GT(lastSpeed, 30.0f);
  EXPECT_GT(p.signedSpeed, 0.0f);

  // 3. Full brake, held: the car stops, goes to neutral, then reverse, and the brake pedal drives it back.
  d.controls() = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, false, false};
  bool stopped = false, inNeutral = false;
  ASSERT_TRUE(d.RunUntil(
      20.0f, [&] { return p.gear == 0 && p.signedSpeed < -0.5f; },
      [&] {
        ExpectSane(d, "braking");
        stopped = stopped || p.speed < 0.1f;
        inNeutral = inNeutral || (stopped && p.gear == kNeutralGear);
      }));
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(inNeutral);

  // 4. At about 15 m/s, full right steer: the car yaws toward +x within speed / minTurnRadius.
  ASSERT_TRUE(d.SpeedUpTo(15.0f));
  const Vector3 heading = d.Forward();
  d.controls() = {1.0f, 0.3f, 0.0f, 0.0f, 0.0f, false, false};
  float highestYawRate = 0.0f;
  d.RunUntil(1.0f, {}, [&] {
    ExpectSane(d, "steering");
    const float yawRate = d.car().body->angularVelocity().y;
    if (p.driftAmount == 0.0f) {
      EXPECT_LE(std::fabs(yawRate), p.speed / w.minTurnRadius + 1e-3f);
    }
    highestYawRate = std::max(highestYawRate, yawRate);
  });
  EXPECT_GT(highestYawRate, 0.5f);
  EXPECT_GT(glm::cross(heading, d.Forward()).y, 0.3f) << "turned toward +x";

  // 5. At about 20 m/s, handbrake and steer: the rear lets go and the car drifts.
  ASSERT_TRUE(d.SpeedUpTo(20.0f));
  d.controls() = {1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false, false};
  bool rearLetGo = false;
  float mostDrift = 0.0f, mostSkid = 0.0f;
  d.RunUntil(1.5f, {}, [&] {
    ExpectSane(d, "drift");
    rearLetGo = rearLetGo || !p.rearGripping;
    mostDrift = std::max(mostDrift, p.driftAmount);
    mostSkid = std::max({mostSkid, p.skidAmounts[RearLeft], p.skidAmounts[RearRight]});
  });
  EXPECT_TRUE(rearLetGo);
  EXPECT_GT(mostDrift, 0.5f);
  EXPECT_GT(mostSkid, 0.05f);
  EXPECT_GT(std::fabs(p.slipAngle), 5.0f);

  // 6. A minute of seeded random driving.
  engine::Random random(20240611);
  d.RunUntil(60.0f, {}, [&] {
    if (random.Value() < 0.05f) {
      d.controls() = {random.Range(-1.0f, 1.0f), random.Value(), random.Value() < 0.3f ? random.Value() : 0.0f,
                      0.0f, random.Value() < 0.1f ? 1.0f : 0.0f, random.Value() < 0.02f, random.Value() < 0.02f};
    }
    ExpectSane(d, "random");
  });
  EXPECT_GT(d.car().input->carSteps, 0) << "the car tells its driver about its steps";
}

// 900 kg: the engine side outweighs the car in first gear (negative J in the clutch sync).
INSTANTIATE_TEST_SUITE_P(Masses, VehicleDrive, ::testing::Values(1200.0f, 900.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "kg";
                         });

TEST(VehicleDrive, MissingPartnersSwitchTheCarOff) {
  Drive d(1200.0f, Ground::Box, [](engine::Scene&, TestCar& car) { car.physics->torqueCurve = nullptr; });
  d.RunUntil(0.2f, {});
  EXPECT_FALSE(d.physics().enabled());
  EXPECT_EQ(d.physics().gear, kNeutralGear);
}

TEST(WheelSuspension, SettlesOnATriangleMesh) {
  Drive d(1200.0f, Ground::Mesh);
  d.RunUntil(1.0f, {});
  const WheelSuspension& w = *d.car().wheels;
  for (int i = 0; i < kWheelCount; ++i) {
    EXPECT_TRUE(w.grounded[i]) << "the mesh's top faces the rays";
    EXPECT_NEAR(w.springForce[i], 1200.0f * 9.81f / 4.0f, 30.0f);
  }
}

TEST(WheelSuspension, WheelsOffTheGroundCarryNothingAndKeepTheirSurface) {
  Drive d;
  d.RunUntil(0.5f, {});
  WheelSuspension& w = *d.car().wheels;
  ASSERT_TRUE(w.surface[0]);
  d.car().body->SetPosition({0.0f, 3.0f, 0.0f});
  d.Frame();
  for (int i = 0; i < kWheelCount; ++i) {
    EXPECT_FALSE(w.grounded[i]);
    EXPECT_EQ(w.length[i], w.maxLength);
    EXPECT_EQ(w.springForce[i], 0.0f);
    EXPECT_TRUE(w.surface[i]) << "kept from the last contact";
  }
  EXPECT_EQ(w.offTrackSum, 0.0f);
}

// Records the marks it is asked to lay.
class MarkRecorder : public SkidMarkLayer {
  CS_COMPONENT(MarkRecorder)

 public:
  int laid = 0;
  int AddSkidMark(const Vector3&, const Vector3&, float, int, float, float, float) override { return laid++; }
};

TEST(WheelSuspension, OnlyWheelsRollingForwardLayMarks) {
  MarkRecorder* marks = nullptr;
  Drive d(1200.0f, Ground::Box, [&](engine::Scene& scene, TestCar& car) {
    marks = scene.CreateObject("Marks")->AddComponent<MarkRecorder>();
    car.wheels->skidMarks = marks;
  });
  d.RunUntil(0.5f, {});
  TestCar& car = d.car();
  WheelSuspension& w = *car.wheels;
  car.physics->SetEnabled(false);  // the slip pass is driven by hand below
  const PerWheel<float> sliding{1.0f, 1.0f, 1.0f, 1.0f};
  const PerWheel<float> widths{0.2f, 0.2f, 0.2f, 0.2f};
  for (int i = 0; i < 10; ++i) w.UpdateWheelSlip(0.02f, {-5.0f, -5.0f, -5.0f, -5.0f}, sliding, widths);
  EXPECT_EQ(marks->laid, 0) << "spinning backwards";
  EXPECT_EQ(w.lastMarkIndex, (PerWheel<int>{-1, -1, -1, -1}));
  for (int i = 0; i < 10; ++i) w.UpdateWheelSlip(0.02f, {5.0f, 5.0f, 5.0f, 5.0f}, sliding, widths);
  EXPECT_GT(marks->laid, 0);
  EXPECT_NE(w.lastMarkIndex[RearLeft], -1);
  EXPECT_GT(w.skidIntensity[RearLeft], 0.0f);
  w.UpdateWheelSlip(0.02f, {5.0f, 5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, widths);
  EXPECT_NE(w.lastMarkIndex[RearLeft], -1) << "the slip fades out over a few steps";
  for (int i = 0; i < 20; ++i) w.UpdateWheelSlip(0.02f, {5.0f, 5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, widths);
  EXPECT_EQ(w.lastMarkIndex[RearLeft], -1) << "the mark ends";
}

}  // namespace
}  // namespace game
