/*
 * Checks the single-loop engine sound, first as a pure calculation and then through the audio
 * device. Evaluate turns engine speed, top speed, rpm and throttle into a pitch and a level, and
 * the table covers it without any scene. The remaining tests let the component read the shared
 * core each frame, and check the voice it drives and the case where it switches itself off.
 */
#include "game/vehicle/simple_engine_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/vehicle/car_sound_fixture.h"

namespace game {
namespace {

using test::CarSoundFixture;

constexpr float kIdle = 1000.0f / kRpmPerRadPerSecond;  // rad/s
constexpr float kTop = 9000.0f / kRpmPerRadPerSecond;

TEST(SimpleEngineSound, PitchAndLevelTable) {
  SimpleEngineSound s;
  s.pitchDivisor = 3000.0f;
  s.volumeBySpeed = {0.4f, 1.0f};
  s.volumeByThrottle = {0.5f, 1.0f};
  struct Case {
    float speed, rpm, throttle, master;
    Vector2 bySpeed;
    float pitch, level;
  };
  const float fIdle = kIdle / kTop;
  // Pitch is speed / top speed * rpm / divisor. In the last row, the speed factor is 0.5 * 1.5 =
  // 0.75 and the throttle factor 0.5 + 0.5 * 2 = 1.5; their product 1.125 is clamped to 1.
  const Case cases[] = {
      // Idle, no throttle: the throttle's low factor times the speed factor.
      {kIdle, 1000.0f, 0.0f, 1.0f, {0.4f, 1.0f}, fIdle * 1000.0f / 3000.0f, 0.5f * (0.4f + 0.6f * fIdle)},
      {kTop, 9000.0f, 1.0f, 1.0f, {0.4f, 1.0f}, 3.0f, 1.0f},
      {kTop, 9000.0f, 1.0f, 0.0f, {0.4f, 1.0f}, 3.0f, 0.0f},     // master volume 0: silent
      {kTop, 9000.0f, 1.0f, 0.5f, {1.0f, 3.0f}, 3.0f, 0.5f},     // clamped to 1 before the master volume
      {0.0f, 0.0f, 0.0f, 1.0f, {0.4f, 1.0f}, 0.0f, 0.2f},        // a standing engine
      {kTop * 1.5f, 9000.0f, 2.0f, 1.0f, {0.0f, 0.5f}, 4.5f, 1.0f},  // both lerps run past their ends
  };
  for (const Case& c : cases) {
    s.masterVolume = c.master;
    s.volumeBySpeed = c.bySpeed;
    const SimpleEngineSound::Output o = s.Evaluate(c.speed, kTop, c.rpm, c.throttle);
    EXPECT_NEAR(o.pitch, c.pitch, 1e-5f) << c.rpm << " rpm";
    EXPECT_NEAR(o.level, c.level, 1e-5f) << c.rpm << " rpm";
  }
  EXPECT_FLOAT_EQ(s.Evaluate(100.0f, 0.0f, 1000.0f, 1.0f).pitch, 0.0f);  // no top speed: no NaN
}

TEST(SimpleEngineSound, SourcePitchFollowsTheEngine) {
  CarSoundFixture f;
  auto* s = f.Child("engine")->AddComponent<SimpleEngineSound>();
  s->clip = f.Clip("engine_loop");
  s->pitchDivisor = 3000.0f;
  f.core->engineSpeedRange = {kIdle, kTop};
  f.core->throttle = 1.0f;
  f.Frames(1);
  ASSERT_TRUE(s->source);
  EXPECT_TRUE(s->source->loop());
  float last = 0.0f;
  for (float rpm : {1000.0f, 3000.0f, 6000.0f, 9000.0f}) {
    // Rpm and speed both enter the pitch, so they are set together. Pitch then grows with the
    // square of the rpm: 0.33 at 3000, 1.33 at 6000 and 3 at 9000.
    f.core->engineRpm = rpm;
    f.core->engineSpeed = rpm / kRpmPerRadPerSecond;
    f.Frames(1);
    const auto voices = f.device->playingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].pitch, rpm / 9000.0f * rpm / 3000.0f, 1e-4f) << rpm;
    EXPECT_GT(voices[0].pitch, last);
    last = voices[0].pitch;
  }
  f.core->engineRpm = 0.0f;
  f.core->engineSpeed = 0.0f;
  f.Frames(1);
  // The component keeps the computed 0; the lower limit shows only in the pitch that reaches the
  // device.
  EXPECT_FLOAT_EQ(s->pitch, 0.0f);
  EXPECT_FLOAT_EQ(f.device->playingVoices()[0].pitch, engine::AudioSource::kMinPitch);  // never 0 at the device
}

TEST(SimpleEngineSound, ZeroDivisorSwitchesItOff) {
  CarSoundFixture f;
  // The divisor is left at its default, so the component disables itself and creates no source.
  auto* s = f.Child("engine")->AddComponent<SimpleEngineSound>();
  s->clip = f.Clip("engine_loop");
  f.Frames(2);
  EXPECT_FALSE(s->enabled());
  EXPECT_FALSE(s->source);
  EXPECT_TRUE(f.device->playingVoices().empty());
}

}  // namespace
}  // namespace game
