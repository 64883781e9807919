/*
 * Checks the engine's clocks and its fixed physics step of 0.02 s by running frames of chosen
 * lengths and time scales. A StepCounter in the scene counts physics steps and notes the times it
 * reads, and the tests compare these with the engine's Time afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

class StepCounter : public engine::Component {
  CS_COMPONENT(StepCounter)
 public:
  int steps = 0;
  // Negative means not recorded yet. Update fills these once, using firstUpdateReal as the marker.
  double firstUpdateReal = -1, firstUpdateGame = -1, firstUpdatePhysics = -1;
  double stepTimeSeen = -1, stepDeltaSeen = -1;
  void FixedUpdate() override {
    ++steps;
    // Within a step, time() and deltaTime() give the step's own values. Each step overwrites the
    // last, so the test sees those of the latest one.
    stepTimeSeen = engine().time().time();
    stepDeltaSeen = engine().time().deltaTime();
  }
  void Update() override {
    if (firstUpdateReal < 0) {
      firstUpdateReal = engine().time().realtimeSinceStartup();
      firstUpdateGame = engine().time().time();
      firstUpdatePhysics = engine().time().physicsTime();
    }
  }
};

struct StepCase {
  double frame;
  double scale;
  int frames;
  int expectedSteps;
};

TEST(Time, PhysicsStepsFollowScaledGameTime) {
  // Expected steps are frames * frame length * scale / 0.02: 125 frames of 0.016 make 2 s, so 100
  // steps. In the last row each frame counts as 1/3 s, so three make 1 s and 50 steps, not 150.
  const StepCase cases[] = {
      {0.02, 1.0, 50, 50},    // one step a frame
      {0.01, 1.0, 100, 50},   // every other frame
      {0.04, 1.0, 25, 50},    // two a frame
      {0.016, 1.0, 125, 100},  // 2 s of 60 Hz frames
      {0.02, 0.5, 100, 50},   // half speed
      {0.02, 2.0, 25, 50},    // double speed
      {0.02, 0.0, 100, 0},    // paused: none at all
      {1.0, 1.0, 3, 50},      // long frames are capped at 1/3 s of game time
  };
  for (const StepCase& c : cases) {
    engine::Engine e;
    e.RegisterScene(0, "s", [](engine::Scene& s) { s.CreateObject("o")->AddComponent<StepCounter>(); });
    e.Boot();
    ASSERT_TRUE(e.time().SetTimeScale(c.scale));
    for (int i = 0; i < c.frames; ++i) e.Frame(c.frame);
    const auto* counter = e.FindFirst<StepCounter>();
    EXPECT_EQ(counter->steps, c.expectedSteps) << "frame=" << c.frame << " scale=" << c.scale;
    // Physics may trail game time by one step at most; 1e-9 allows for rounding.
    EXPECT_GE(e.time().physicsTime() + 1e-9, e.time().gameTime() - 0.02) << "frame=" << c.frame;
  }
}

TEST(Time, ClocksAreAboveZeroInTheFirstFrameAndStepsSeeTheirOwnTime) {
  engine::Engine e;
  e.RegisterScene(0, "s", [](engine::Scene& s) { s.CreateObject("o")->AddComponent<StepCounter>(); });
  e.Boot();
  // 0.016 is shorter than a step, yet a step must run in this first frame, or stepDeltaSeen would
  // still be -1.
  e.Frame(0.016);
  const auto* c = e.FindFirst<StepCounter>();
  EXPECT_GT(c->firstUpdateReal, 0.0);
  EXPECT_GT(c->firstUpdateGame, 0.0);
  EXPECT_GT(c->firstUpdatePhysics, 0.0);
  EXPECT_EQ(e.time().frameCount(), 1);
  // The step length is a float, and 0.02f widened to double differs from 0.02 by more than
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(c->stepDeltaSeen, static_cast<double>(0.02f));
  EXPECT_DOUBLE_EQ(c->stepTimeSeen, e.time().physicsTime());
  EXPECT_DOUBLE_EQ(e.time().deltaTime(), 0.016);  // outside a step, the frame's delta
}

TEST(Time, FramesOfOneStepRunExactlyOneStepEach) {
  engine::Engine e;
  e.RegisterScene(0, "s", [](engine::Scene& s) { s.CreateObject("o")->AddComponent<StepCounter>(); });
  e.Boot();
  // 3000 frames make a minute of game time, enough for summed rounding errors to show up as a
  // skipped or doubled step.
  for (int i = 1; i <= 3000; ++i) {
    e.Frame(0.02);
    ASSERT_EQ(e.FindFirst<StepCounter>()->steps, i) << "frame " << i;
  }
}

TEST(Time, TimeScaleRefusesNegativeAndNaN) {
  engine::Time t;
  EXPECT_FALSE(t.SetTimeScale(-1.0));
  EXPECT_FALSE(t.SetTimeScale(std::nan("")));
  EXPECT_DOUBLE_EQ(t.timeScale(), 1.0);
  EXPECT_TRUE(t.SetTimeScale(0.0));
  EXPECT_DOUBLE_EQ(t.timeScale(), 0.0);
}

TEST(Time, RealTimeKeepsRunningAtScaleZero) {
  engine::Engine e;
  e.Boot();
  e.time().SetTimeScale(0.0);
  e.Run(1.0, 0.1);
  EXPECT_NEAR(e.time().realtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(e.time().gameTime(), 0.0);
}

}  // namespace
