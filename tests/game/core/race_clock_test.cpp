/*
 * Drives a RaceClock through simulated frames of 0.25 s and checks what it reports while running,
 * stopped, fading and paused. The fixture runs one frame before the test body, so the component is
 * up, yet race time stays at 0 until StartClock is called. The fade tests read time scale and
 * master volume after single frames, because both must follow the same curve.
 */
#include "game/core/race_clock.h"

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"

using game::RaceClock;

namespace {

struct ClockFixture : core_test::EngineFixture {
  engine::AudioSystem* audio = engine.AddSystem<engine::AudioSystem>(engine, std::make_unique<engine::NullAudioDevice>());
  RaceClock* clock = Add<RaceClock>("clock");
  ClockFixture() { engine.Frame(0.25); }  // starts the clock; game time is above 0 from here on
};

TEST(RaceClock, CountsFromStartToStop) {
  ClockFixture f;
  EXPECT_EQ(RaceClock::current.Get(), f.clock);
  EXPECT_FALSE(f.clock->HasStarted());
  EXPECT_EQ(f.clock->ElapsedRaceTime(), 0.0f);
  EXPECT_EQ(f.clock->ClockNow(), f.clock->GameTime());
  f.clock->StartClock();
  EXPECT_TRUE(f.clock->IsRunning());
  f.engine.Frame(0.25);
  f.engine.Frame(0.25);
  EXPECT_FLOAT_EQ(f.clock->ElapsedRaceTime(), 0.5f);
  f.clock->StopClock();
  // StopClock freezes ClockNow as well as the elapsed time, so this value must survive the next
  // frame.
  const float finish = f.clock->ClockNow();
  f.engine.Frame(0.25);
  EXPECT_FLOAT_EQ(f.clock->ElapsedRaceTime(), 0.5f);
  EXPECT_EQ(f.clock->ClockNow(), finish);
  EXPECT_FALSE(f.clock->IsRunning());
}

TEST(RaceClock, PauseAndResumeFadeTimeAndSoundOverOneSecond) {
  struct Case {
    bool pause;
    std::vector<float> scales;
  };
  // A frame moves the fade by 0.25, which floats hold exactly, so plain equality works; the fifth
  // frame shows that the end value holds.
  const Case cases[] = {{true, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}}, {false, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    ClockFixture f;
    f.clock->StartClock();
    if (!c.pause) {
      f.clock->Pause();
      // 1.5 s outlasts the one-second fade, so Resume starts from a full pause.
      f.engine.Run(1.5, 0.25);
    }
    c.pause ? f.clock->Pause() : f.clock->Resume();
    std::vector<float> scales, volumes;
    for (int i = 0; i < 5; ++i) {
      f.engine.Frame(0.25);
      scales.push_back(static_cast<float>(f.engine.time().timeScale()));
      volumes.push_back(f.audio->masterVolume());
    }
    EXPECT_EQ(scales, c.scales) << (c.pause ? "pause" : "resume");
    EXPECT_EQ(volumes, c.scales) << (c.pause ? "pause" : "resume");
    EXPECT_EQ(f.clock->fadeStart, 0.0f) << "the fade ended on the first frame past one second";
    EXPECT_EQ(f.clock->IsPaused(), c.pause);
  }
}

TEST(RaceClock, APausedRaceDoesNotAdvance) {
  ClockFixture f;
  f.clock->StartClock();
  f.engine.Frame(0.25);
  f.clock->Pause();
  // Race time still creeps forward while the scale fades, so the reference value is read after the
  // fade has ended.
  f.engine.Run(2.0, 0.25);
  const float paused = f.clock->ElapsedRaceTime();
  f.engine.Run(1.0, 0.25);
  EXPECT_EQ(f.clock->ElapsedRaceTime(), paused);
  EXPECT_GT(f.clock->pausedDuration, 0.0f);
}

}  // namespace
