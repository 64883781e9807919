/*
 * Plays tones through OpenAL and listens to the result by measuring loudness and pitch in the
 * rendered samples. A Loopback joins an engine to a device that mixes into memory on request, so
 * the amount rendered, not the wall clock, decides how far a sound has advanced. The last two
 * tests check which backend OpenAudioDevice picks, and that a game keeps running on the silent
 * one.
 */
#include "engine/audio/openal_audio_device.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"
#include "listen.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::OpenAlAudioDevice;
using testing_audio::Heard;

namespace {

constexpr int kRate = 48000;

// Run alone, these tests still get OpenAL's silent driver (an existing choice is kept).
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The channel count and rate must match what Render delivers: interleaved stereo at kRate.
Heard Listen(const std::vector<float>& stereo) { return testing_audio::Listen(stereo, 2, kRate); }

// An engine whose sound goes to an OpenAL loopback device.
struct Loopback {
  engine::Engine engine;
  OpenAlAudioDevice* device = nullptr;
  engine::GameObject* object = nullptr;
  Loopback() {
    // OpenLoopback may return null. The constructor then goes on without an audio system, so a
    // test must assert device before it calls Render.
    auto d = OpenAlAudioDevice::OpenLoopback(kRate);
    device = d.get();
    if (d) engine.AddSystem<AudioSystem>(engine, std::move(d));
    engine.RegisterScene(0, "s", [this](engine::Scene& s) { object = s.CreateObject("speaker"); });
    engine.Boot();
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    EXPECT_TRUE(device->Render(out));
    return out;
  }
};

TEST(OpenAlAudioDevice, LoopbackMixOfASineIsHeardAtItsFrequency) {
  Loopback lb;
  ASSERT_NE(lb.device, nullptr) << "OpenAL has no loopback device";
  auto tone = AudioClip::Tone("a440", 440.0f, 1.0, kRate, 0.5f);
  AudioSource* s = lb.object->AddComponent<AudioSource>();
  s->SetClip(tone.get());
  s->Play();
  // A fifth of a second is 9600 frames, or 88 cycles at 440 Hz, enough for a close frequency
  // estimate.
  Heard h = Listen(lb.Render(kRate / 5));
  EXPECT_GT(h.rms, 0.1);
  EXPECT_NEAR(h.frequency, 440.0, 4.0);

  s->SetPitch(2.0f);
  h = Listen(lb.Render(kRate / 5));
  EXPECT_NEAR(h.frequency, 880.0, 8.0);

  // The one-second tone has used 0.2 s at normal pitch and 0.4 s at double pitch. The two blocks
  // below use the remaining 0.4 s, so the silence comes from the volume and not from the clip
  // running out.
  s->SetVolume(0.0f);
  h = Listen(lb.Render(kRate / 10));  // past the gain ramp
  h = Listen(lb.Render(kRate / 10));
  EXPECT_LT(h.rms, 1e-4);
  // With overwrite off, setenv also returns 0 when the variable already exists, so this fails only
  // if the call itself failed.
  EXPECT_TRUE(kNullDriver);
}

TEST(OpenAlAudioDevice, TwoDevicesInOneProcessKeepTheirOwnSound) {
  Loopback a, b;
  ASSERT_TRUE(a.device && b.device);
  auto low = AudioClip::Tone("low", 300.0f, 1.0, kRate);
  auto high = AudioClip::Tone("high", 1200.0f, 1.0, kRate);
  AudioSource* sa = a.object->AddComponent<AudioSource>();
  AudioSource* sb = b.object->AddComponent<AudioSource>();
  sa->SetClip(low.get());
  sb->SetClip(high.get());
  // Both tones play before either device renders, so a mix-up between the two contexts would show
  // as the wrong frequency.
  sa->Play();
  sb->Play();
  EXPECT_NEAR(Listen(a.Render(kRate / 5)).frequency, 300.0, 4.0);
  EXPECT_NEAR(Listen(b.Render(kRate / 5)).frequency, 1200.0, 12.0);
}

TEST(OpenAlAudioDevice, StateAndTimeReadBackFromOpenAl) {
  Loopback lb;
  ASSERT_NE(lb.device, nullptr);
  auto tone = AudioClip::Tone("short", 440.0f, 0.1, kRate);
  AudioSource* s = lb.object->AddComponent<AudioSource>();
  s->SetClip(tone.get());
  s->Play();
  // 2400 frames are 0.05 s, half of the clip. The 4800 frames after UnPause are more than what is
  // left.
  lb.Render(kRate / 20);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.05, 0.01);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();
  lb.Render(kRate / 10);
  EXPECT_FALSE(s->isPlaying());  // played to its end
}

TEST(OpenAudioDevice, FallsBackToSilenceAfterOneWarning) {
  int warnings = 0;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Warning) ++warnings;
  });
  auto device = engine::OpenAudioDevice({.deviceName = "no such sound card"});
  ASSERT_TRUE(device);
  EXPECT_EQ(device->backendName(), "null");
  EXPECT_EQ(warnings, 1);

  // The game goes on silently with it.
  engine::Engine e;
  e.AddSystem<AudioSystem>(e, std::move(device));
  engine::GameObject* o = e.CreateObject("o");
  auto clip = AudioClip::Tone("t", 440.0f, 0.1);
  AudioSource* s = o->AddComponent<AudioSource>();
  s->SetClip(clip.get());
  s->Play();
  e.Frame(0.02);
  EXPECT_TRUE(s->isPlaying());
}

TEST(OpenAudioDevice, OpensOpenAlWhenADriverIsThere) {
  auto device = engine::OpenAudioDevice();
  ASSERT_TRUE(device);
  EXPECT_EQ(device->backendName(), "openal");  // the tests run on OpenAL's null driver
  // A null argument only queries the locale: opening the device must have left the process in the
  // default "C".
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
}

}  // namespace
