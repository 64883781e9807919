/*
 * Boots the test drive scene with physics and input but no drawing, then drives the car and checks
 * where it ends up. Control reaches the car either as key events pushed into the input system or
 * through a scripted input component put in place of the scene's own. The lap test closes the
 * loop: each frame it finds the nearest track point, works out controls from it and steps the
 * engine. The scene is reached through a static pointer, so a test builds its fixture before
 * asking for the drive.
 */
#include "game/scenes/test_drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/scenes/test_drive_input.h"
#include "engine/render/mesh.h"
#include "game/vehicle/skid_marks.h"

namespace {

using engine::Vector3;

// The headless test drive: physics and input, no drawing.
struct HeadlessDrive {
  engine::Engine engine;
  engine::Input* input = nullptr;
  // The systems are added and the scenes registered before Boot, which builds the scene that uses
  // them.
  HeadlessDrive() {
    engine.AddSystem<engine::PhysicsWorld>();
    input = engine.AddSystem<engine::Input>();
    game::RegisterGameScenes(engine);
    engine.Boot(game::kTestDriveSceneIndex);
  }
  game::TestDrive& drive() { return *game::TestDrive::current; }
};

// Follows the centre line: steers at a point ahead and holds a speed the next corners allow.
game::CarControls FollowCentreLine(const game::TestTrack& track, const engine::RigidBody& body, int nearest) {
  const Vector3 pos = body.position();
  const Vector3 fwd = body.rotation() * engine::kVectorForward;
  const float speed = glm::length(body.velocity());
  const int n = static_cast<int>(track.centre.size());
  // Looks 8 m ahead plus 0.6 s of travel, at 2 m per point: 4 points at rest, 7 at 10 m/s. A
  // longer view at speed keeps the steering from weaving.
  const int ahead = static_cast<int>((8.0f + speed * 0.6f) / 2.0f);
  const Vector3 aim = track.centre[static_cast<size_t>((nearest + ahead) % n)] - pos;
  // The cross product's y and the dot product scale alike with the distance to the aim point, so
  // atan2 gives a signed angle without normalising.
  const float error = std::atan2(glm::cross(fwd, aim).y, glm::dot(fwd, aim));  // + turns right
  float tightest = 0.0f;
  for (int k = 0; k < 40; ++k)
    tightest = std::max(tightest, std::fabs(track.curvature[static_cast<size_t>((nearest + k) % n)]));
  // Speed for a sideways acceleration of 5 m/s²: curvature 0.05, a 20 m radius, allows sqrt(5 /
  // 0.05) = 10 m/s. The floor prevents a division by zero on straights, where the cap of 24
  // applies.
  const float allowed = std::min(24.0f, std::sqrt(5.0f / std::max(tightest, 1e-4f)));
  game::CarControls c;
  c.steering = std::clamp(error * 2.2f, -1.0f, 1.0f);
  c.throttle = speed < allowed ? 1.0f : 0.0f;
  // Between the allowed speed and 2 m/s above it the car coasts, so throttle and brake do not
  // alternate around the limit.
  c.brake = speed > allowed + 2.0f ? 1.0f : 0.0f;
  return c;
}

TEST(TestDrive, TheSceneBuildsHeadlessWithACarOnTheStartLine) {
  HeadlessDrive h;
  ASSERT_TRUE(game::TestDrive::current);
  game::TestDrive& d = h.drive();
  ASSERT_TRUE(d.car.body);
  ASSERT_TRUE(d.input);
  EXPECT_EQ(d.car.physics->playerInput.Get(), d.input.Get());
  h.engine.Run(2.0, 0.02);
  EXPECT_EQ(game::SkidMarks::instance.Get(), d.skidMarks.Get());
  // Settled on the tarmac at the start, upright and still.
  const Vector3 p = d.car.body->position();
  EXPECT_LT(glm::length(d.car.body->velocity()), 0.05f);
  EXPECT_NEAR(p.y, 0.32f, 0.1f);
  EXPECT_LT(glm::length(p - d.track->StartPosition()), 1.0f);
}

TEST(TestDrive, KeyboardDrivesTheCarForward) {
  HeadlessDrive h;
  h.engine.Run(1.0, 0.02);
  // No release event follows, so the key stays down for the whole run.
  h.input->Push(engine::KeyEvent{engine::Key::Up, true});
  h.engine.Run(3.0, 0.02);
  const game::TestDrive& d = h.drive();
  EXPECT_EQ(d.input->controls().throttle, 1.0f);
  const Vector3 v = d.car.body->velocity();
  EXPECT_GT(glm::dot(v, d.track->forward.front()), 5.0f);
}

TEST(TestDrive, AScriptedDriverLapsWithoutLeavingTheTrack) {
  HeadlessDrive h;
  game::TestDrive& d = h.drive();
  auto* script = d.car.root->AddComponent<game::ScriptedCarInput>();
  d.car.physics->playerInput = script;
  const game::TestTrack& track = *d.track;
  const int n = static_cast<int>(track.centre.size());
  int nearest = 0, progressed = 0;
  float worstOffset = 0.0f;
  const float limit = track.roadHalfWidth + track.kerbWidth;
  // At most 10000 frames of 0.02 s, or 200 simulated seconds, so a stuck car ends the loop.
  for (int frame = 0; frame < 200 * 50 && progressed < n; ++frame) {
    const int now = track.NearestIndex(d.car.body->position());
    int step = now - nearest;
    // With 500 points, going from 498 to 2 gives -496, which becomes 4. The opposite jump becomes
    // negative, so rolling back over the line cannot count as a lap.
    if (step < -n / 2) step += n;  // crossed the start line
    if (step > n / 2) step -= n;
    progressed += step;
    nearest = now;
    worstOffset = std::max(worstOffset, std::fabs(track.LateralOffset(d.car.body->position(), now)));
    ASSERT_LT(worstOffset, limit) << "left the track at point " << now << " after " << frame * 0.02f << " s";
    // Set before the frame, so the step uses controls worked out from the current position.
    script->controls = FollowCentreLine(track, *d.car.body, now);
    h.engine.Frame(0.02);
  }
  // The loop also ends when its time runs out; only this check tells a finished lap from that.
  EXPECT_GE(progressed, n) << "a lap is " << n << " points; got " << progressed;
  std::printf("lap: %.1f s simulated, worst offset %.2f m\n", h.engine.time().gameTime(), worstOffset);
  const Vector3 up = d.car.body->rotation() * engine::kVectorUp;
  EXPECT_GT(up.y, 0.9f);
}

TEST(TestDrive, AHandbrakeTurnLaysSkidMarks) {
  HeadlessDrive h;
  game::TestDrive& d = h.drive();
  auto* script = d.car.root->AddComponent<game::ScriptedCarInput>();
  d.car.physics->playerInput = script;
  script->controls.throttle = 1.0f;
  h.engine.Run(4.0, 0.02);
  // Taken after the run-up, so marks laid while accelerating do not count.
  const int before = d.skidMarks->writeSlot();
  script->controls.throttle = 0.3f;
  script->controls.handbrake = 1.0f;
  script->controls.steering = 1.0f;
  h.engine.Run(1.0, 0.02);
  EXPECT_GT(d.skidMarks->writeSlot(), before + 8) << "sections laid while sliding";
  ASSERT_TRUE(d.skidMarks->mesh());
  EXPECT_GT(d.skidMarks->mesh()->vertexCount(), 0);
}

TEST(TestDrive, EscapeQuitsAndRPutsTheCarBack) {
  HeadlessDrive h;
  game::TestDrive& d = h.drive();
  d.car.body->SetPosition(d.track->StartPosition() + Vector3(3, 2, 40));
  h.input->Push(engine::KeyEvent{engine::Key::R, true});
  h.engine.Frame(0.02);
  // The half metre leaves room for movement within the frame that does the reset.
  EXPECT_LT(glm::length(d.car.body->position() - d.track->StartPosition()), 0.5f);
  h.input->Push(engine::KeyEvent{engine::Key::Escape, true});
  h.engine.Frame(0.02);
  h.engine.Frame(0.02);
  EXPECT_TRUE(h.engine.hasQuit());
}

}  // namespace
