// The test drive heard through OpenAL's wave writer: ten seconds of scripted driving end up in a
// file that is not silent and whose strongest tone follows the engine's firing rate (rpm / 30
// for the four-cylinder voices). The wave writer runs in real time, so this takes ten seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/test_support.h"
#include "game/content/sound_measure.h"
#include "game/scenes/test_drive.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/engine_sound.h"

namespace game {
namespace {

struct RpmAt {
  double time;  // s since the engine's clock started
  float rpm;
};

// The lowest, highest and mean rpm logged between t0 and t1.
struct RpmSpan {
  float lo = 1e9f, hi = 0.0f, mean = 0.0f;
};
RpmSpan SpanOf(const std::vector<RpmAt>& log, double t0, double t1) {
  RpmSpan s;
  int n = 0;
  for (const RpmAt& r : log) {
    if (r.time < t0 || r.time > t1) continue;
    s.lo = std::min(s.lo, r.rpm);
    s.hi = std::max(s.hi, r.rpm);
    s.mean += r.rpm;
    ++n;
  }
  if (n > 0) s.mean /= static_cast<float>(n);
  return s;
}

TEST(TestDriveSound, TenSecondsOfDrivingThroughTheWaveWriter) {
  testing_platform::TempFolder tmp;
  const std::string wav = tmp / "drive.wav";
  std::ofstream(tmp / "alsoft.conf") << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 48000\n"
                                     << "[wave]\nfile = " << wav << "\n";
  testing_platform::ScopedEnv env{{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", tmp / "alsoft.conf"}};
  std::vector<RpmAt> log;
  {
    const auto start = std::chrono::steady_clock::now();
    auto clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    engine::Engine e(clock);
    e.AddSystem<engine::PhysicsWorld>();
    auto* audio = e.AddSystem<engine::AudioSystem>(e, engine::OpenAudioDevice());
    ASSERT_EQ(audio->device().backendName(), "openal");
    RegisterGameScenes(e);
    e.Boot(kTestDriveSceneIndex);
    TestDrive* drive = TestDrive::current.Get();
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(drive->car.root->GetComponentInChildren<EngineSound>(), nullptr) << "the test drive has no engine sound";
    auto* script = drive->car.root->AddComponent<ScriptedCarInput>();
    drive->car.physics->playerInput = script;
    while (clock() < 10.0) {
      const double t = clock();
      script->controls = {.throttle = t > 6.0 && t < 7.0 ? 0.0f : 1.0f};  // a lift, then on again
      e.Frame();
      log.push_back({clock(), drive->car.physics->engineRpm});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }  // closing the device finishes the file

  const auto written = engine::AudioClip::LoadWav(wav);
  ASSERT_TRUE(written);
  ASSERT_GT(written->length(), 9.0);
  std::vector<float> mono(static_cast<size_t>(written->frames()));
  const auto s = written->samples();
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (s[2 * i] + s[2 * i + 1]);
  EXPECT_GT(test::RmsOf(mono), 0.02) << "silent";

  // Quarter-second windows: the strongest tone lies in the firing frequencies the engine ran
  // at meanwhile, and it rises and falls with the rpm.
  const int rate = written->frequency(), window = rate / 4;
  int windows = 0, matched = 0;
  std::vector<double> heard, rpm;
  for (size_t w = 0; w + static_cast<size_t>(window) <= mono.size(); w += static_cast<size_t>(window)) {
    const double t0 = static_cast<double>(w) / rate;
    const RpmSpan span = SpanOf(log, t0, t0 + 0.25);
    if (span.mean <= 0.0f) continue;
    ++windows;
    const std::vector<float> part(mono.begin() + static_cast<std::ptrdiff_t>(w),
                                  mono.begin() + static_cast<std::ptrdiff_t>(w) + window);
    const double f = test::MeasureSpectrum(part, rate).Dominant(20.0, 500.0);
    if (f > span.lo / 30.0 * 0.92 - 3.0 && f < span.hi / 30.0 * 1.08 + 3.0) ++matched;
    heard.push_back(f);
    rpm.push_back(span.mean);
  }
  // Building the scene may take a few of the ten seconds on a slow or loaded machine.
  EXPECT_GE(windows, 20);
  EXPECT_GE(matched, windows * 85 / 100) << matched << " of " << windows << " windows at the firing rate";
  // Pearson correlation of the heard pitch with the rpm.
  double mh = 0.0, mr = 0.0;
  for (size_t i = 0; i < heard.size(); ++i) mh += heard[i], mr += rpm[i];
  mh /= static_cast<double>(heard.size());
  mr /= static_cast<double>(rpm.size());
  double shr = 0.0, shh = 0.0, srr = 0.0;
  for (size_t i = 0; i < heard.size(); ++i) {
    shr += (heard[i] - mh) * (rpm[i] - mr);
    shh += (heard[i] - mh) * (heard[i] - mh);
    srr += (rpm[i] - mr) * (rpm[i] - mr);
  }
  EXPECT_GT(shr / std::sqrt(shh * srr), 0.9) << "the heard pitch follows the rpm";
}

}  // namespace
}  // namespace game
