// OpenAL's wave writer as the output: what the game plays ends up in a file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/test_support.h"
#include "listen.h"

namespace {

TEST(WaveOutput, ATestToneIsWrittenByOpenAlsWaveBackend) {
  testing_platform::TempFolder tmp;
  const std::string wav = tmp / "out.wav";
  std::ofstream(tmp / "alsoft.conf") << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 48000\n"
                                     << "[wave]\nfile = " << wav << "\n";
  // Read when OpenAL first starts, which is below: this process has not used it yet.
  testing_platform::ScopedEnv env{{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", tmp / "alsoft.conf"}};
  {
    engine::Engine e;
    auto* audio = e.AddSystem<engine::AudioSystem>(e, engine::OpenAudioDevice());
    ASSERT_EQ(audio->device().backendName(), "openal");
    auto tone = engine::AudioClip::Tone("test tone", 440.0f, 2.0, 48000, 0.5f);
    engine::AudioSource* s = e.CreateObject("speaker")->AddComponent<engine::AudioSource>();
    s->SetClip(tone.get());
    s->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }  // closing the device finishes the file

  auto written = engine::AudioClip::LoadWav(wav);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->channels(), 2);
  EXPECT_GT(written->length(), 0.1);
  const testing_audio::Heard h = testing_audio::Listen(written->samples(), 2, written->frequency());
  EXPECT_GT(h.rms, 0.05);
  EXPECT_NEAR(h.frequency, 440.0, 4.0);
}

}  // namespace
