#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/euler.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/chase_camera.h"
#include "game/vehicle/smooth_follow_camera.h"

namespace {

using engine::Vector3;

// Compares each component with the tolerance, not the distance between the points, and prints both
// vectors on failure.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, tol)))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// A car stand-in: a body whose velocity the test sets. No physics world, so nothing moves it.
struct Fixture {
  // Declared before the engine so that it is built first and destroyed last, which keeps log
  // output quiet through boot and shutdown too.
  engine::ScopedLogSink quiet{[](engine::LogLevel, std::string_view) {}};
  engine::Engine engine;
  engine::GameObject* car = nullptr;
  engine::RigidBody* body = nullptr;
  engine::GameObject* cam = nullptr;
  Fixture() {
    engine.RegisterScene(0, "s", [](engine::Scene&) {});
    engine.Boot();
    car = engine.CreateObject("car");
    body = car->AddComponent<engine::RigidBody>();
    cam = engine.CreateObject("camera");
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
};

TEST(ChaseCamera, AtRestFollowsTheCarsForwardAxis) {
  Fixture f;
  f.car->transform().SetEulerAngles({0, 90, 0});  // facing +x
  auto* chase = f.cam->AddComponent<game::ChaseCamera>();
  chase->target = f.car;
  chase->targetBody = f.body;
  chase->ResetBehindCar();
  // Five units behind a car facing +x and one unit up.
  ExpectNear(f.cam->transform().position(), {-5, 1, 0}, 1e-4f, "behind the car");
  ExpectNear(f.cam->transform().forward(), {1, 0, 0}, 1e-4f, "looking along the car");
  // The speed is sqrt(0.5), about 0.71 m/s. Following this diagonal velocity would swing the
  // camera away from the car's axis.
  f.body->SetVelocity({0.5f, 0, 0.5f});  // below 1 m/s: still the forward axis
  f.Steps(10);
  ExpectNear(f.cam->transform().position(), {-5, 1, 0}, 1e-3f, "still behind");
}

TEST(ChaseCamera, InReverseItTrailsTheTravelDirectionAheadOfTheNose) {
  Fixture f;
  auto* chase = f.cam->AddComponent<game::ChaseCamera>();
  chase->target = f.car;
  chase->targetBody = f.body;
  // At 5 m/s the travel direction counts instead of the forward axis, so "behind" becomes the +z
  // side, in front of the nose.
  f.body->SetVelocity({0, 0, -5});
  chase->ResetBehindCar();
  ExpectNear(f.cam->transform().position(), {0, 1, 5}, 1e-4f, "ahead of the nose");
  ExpectNear(f.cam->transform().forward(), {0, 0, -1}, 1e-4f, "looking back along the travel");
}

TEST(ChaseCamera, LookBackSwingsAroundAtTheTurnRate) {
  Fixture f;
  auto* chase = f.cam->AddComponent<game::ChaseCamera>();
  chase->target = f.car;
  chase->targetBody = f.body;
  chase->ResetBehindCar();
  chase->lookBack = true;
  f.Steps(1);
  // One step turns at most 2.5 degrees.
  EXPECT_NEAR(f.cam->transform().eulerAngles().y, 2.5f, 1e-3f);
  // After the first step 177.5 degrees remain, or 71 steps; the extra ones show that the camera
  // stops at the half turn.
  f.Steps(80);  // 180 degrees at 2.5 a step: 72 steps
  ExpectNear(f.cam->transform().position(), {0, 1, 5}, 1e-3f, "ahead, looking back");
  ExpectNear(f.cam->transform().forward(), {0, 0, -1}, 1e-3f, "facing the car");
}

TEST(ChaseCamera, WithoutATargetItDoesNothing) {
  Fixture f;
  f.cam->transform().SetPosition({3, 3, 3});
  f.cam->AddComponent<game::ChaseCamera>();
  f.Steps(3);
  ExpectNear(f.cam->transform().position(), {3, 3, 3}, 1e-6f, "unmoved");
}

TEST(SmoothFollowCamera, SwitchesOffWithoutAnyBody) {
  // Uses a bare engine because the fixture always adds a rigid body, which the camera would find.
  engine::Engine e;
  e.RegisterScene(0, "s", [](engine::Scene&) {});
  e.Boot();
  auto* follow = e.CreateObject("camera")->AddComponent<game::SmoothFollowCamera>();
  e.Frame(0.02);
  EXPECT_FALSE(follow->enabled());
}

TEST(SmoothFollowCamera, SettlesBehindTheHeadingAtDistanceAndHeight) {
  Fixture f;
  auto* follow = f.cam->AddComponent<game::SmoothFollowCamera>();  // finds the body itself
  follow->distance = 10.0f;
  follow->height = 3.0f;
  f.car->transform().SetEulerAngles({0, 90, 0});
  // Starts a quarter turn away from its final place and at ground level, so heading, distance and
  // height all have to settle within the 10 s of driving.
  f.cam->transform().SetPosition({0, 0, -10});
  // Drive the stand-in straight along +x at a steady 10 m/s.
  f.body->SetVelocity({10, 0, 0});
  for (int i = 0; i < 500; ++i) {
    // 0.2 m per frame is 10 m/s * 0.02 s, in step with the velocity set above.
    f.car->transform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
    f.engine.Frame(0.02);
  }
  const Vector3 car = f.car->transform().position();
  ExpectNear(f.cam->transform().position(), car + Vector3(-10, 3, 0), 0.05f, "settled behind");
  EXPECT_NEAR(follow->currentDistance(), 10.0f, 1e-3f);
}

TEST(SmoothFollowCamera, AccelerationPullsBackAndBrakingCloses) {
  struct Case {
    float accel;  // m/s^2 along the car's heading
    bool farther;
  };
  for (const Case c : {Case{8.0f, true}, Case{-8.0f, false}}) {
    Fixture f;
    auto* follow = f.cam->AddComponent<game::SmoothFollowCamera>();
    follow->distance = 10.0f;
    follow->distanceSmoothTime = 0.1f;
    f.cam->transform().SetPosition({0, 5, -10});
    float v = 20.0f;
    f.body->SetVelocity({0, 0, v});
    f.Steps(50);  // cruising: no acceleration seen yet
    // Raised only after the cruise, so the first jump from standstill to 20 m/s does not count
    // with this setting.
    follow->accelerationDistance = 0.01f;
    // 25 frames change the speed by 8 * 0.5 s = 4 m/s, to 24 or 16. Braking therefore never
    // reverses the travel direction, and half a second is five times the smoothing time.
    for (int i = 0; i < 25; ++i) {
      v += c.accel * 0.02f;
      f.body->SetVelocity({0, 0, v});
      f.engine.Frame(0.02);
    }
    if (c.farther)
      EXPECT_GT(follow->currentDistance(), 11.0f) << "accel " << c.accel;
    else
      EXPECT_LT(follow->currentDistance(), 9.0f) << "accel " << c.accel;
  }
}

TEST(SmoothFollowCamera, ZeroDistanceSmoothTimeFollowsAtOnceWithoutNaN) {
  Fixture f;
  auto* follow = f.cam->AddComponent<game::SmoothFollowCamera>();
  follow->distance = 400.0f;  // far more than 180 m away: must not wrap
  // A smoothing step that divides by its time would give NaN here; the distance must be taken over
  // directly.
  follow->distanceSmoothTime = 0.0f;
  f.Steps(5);
  EXPECT_NEAR(follow->currentDistance(), 400.0f, 1e-2f);
  EXPECT_FALSE(std::isnan(f.cam->transform().position().x));
}

}  // namespace
