/*
 * Drives AudioSource components through a real Engine and AudioSystem, with a RecordingAudioDevice
 * in place of sound hardware. Calls on a source or on the system end up as voices in the device,
 * and the tests read back the gain, pitch, position and state that arrived there. Time moves only
 * through Frames, so positions and clip ends follow from the frame count times the step. The
 * device keeps both a history of started plays and the current voices, and many tests compare the
 * two.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::RecordingAudioDevice;
using engine::VoiceState;

namespace {

// An engine with the recording device and one object to hang sources on.
struct Fixture {
  RecordingAudioDevice* device;
  // The clips are declared before the engine and so are destroyed after it: sources still alive at
  // teardown keep valid clips. The lengths of 1.0, 0.1 and 0.5 s matter to the tests that count
  // frames.
  std::unique_ptr<AudioClip> loop = AudioClip::Tone("engine_loop", 220.0f, 1.0);
  std::unique_ptr<AudioClip> click = AudioClip::Tone("click", 1000.0f, 0.1);
  std::unique_ptr<AudioClip> crash = AudioClip::Tone("crash", 300.0f, 0.5);
  engine::Engine engine;
  AudioSystem* audio;
  engine::GameObject* object = nullptr;

  Fixture() {
    auto recorder = std::make_unique<RecordingAudioDevice>();
    // The raw pointer is taken before ownership moves into the audio system, and it is valid only
    // as long as the engine lives.
    device = recorder.get();
    audio = engine.AddSystem<AudioSystem>(engine, std::move(recorder));
    // The callback fills in object when Boot loads the scene, so Source can be used only after
    // Boot.
    engine.RegisterScene(0, "s", [this](engine::Scene& s) { object = s.CreateObject("car"); });
    engine.Boot();
  }
  AudioSource* Source() { return object->AddComponent<AudioSource>(); }
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST(AudioSource, HelloLoopingSourceReachesTheDevice) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->SetLoop(true);
  s->SetPitch(1.5f);
  s->SetVolume(0.5f);
  s->Play();
  // No frame has run yet: Play reaches the device at once.
  EXPECT_TRUE(s->isPlaying());
  const auto voices = f.device->playingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "engine_loop");
  EXPECT_TRUE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  f.Frames(100);  // two seconds: the loop goes on
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, OneShotsOverlapWithScaleTimesVolumeTimesListener) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetVolume(0.8f);
  f.audio->SetMasterVolume(0.5f);
  s->PlayOneShot(f.click.get(), 0.5f);
  s->PlayOneShot(f.crash.get(), 1.0f);
  // Gain is scale times source volume times master volume: 0.5 * 0.8 * 0.5 = 0.2 for the first
  // click and 2.0 * 0.8 * 0.5 = 0.8 here. A scale above 1 therefore counts in full and is not cut
  // to 1 beforehand.
  s->PlayOneShot(f.click.get(), 2.0f);
  const auto plays = f.device->plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "click");
  EXPECT_FLOAT_EQ(plays[0].gain, 0.2f);
  EXPECT_EQ(plays[1].clip, "crash");
  EXPECT_FLOAT_EQ(plays[1].gain, 0.4f);
  EXPECT_FLOAT_EQ(plays[2].gain, 0.8f);
  EXPECT_EQ(f.device->playingVoices().size(), 3u);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the source's own clip

  f.Frames(10);  // 0.2 s: the clicks are over, the crash goes on
  const auto left = f.device->playingVoices();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].clip, "crash");

  s->SetVolume(0.0f);  // silences what is still sounding
  EXPECT_EQ(f.device->playingVoices()[0].gain, 0.0f);
}

TEST(AudioSource, OneShotPoolCutsTheOldestWhenFull) {
  Fixture f;
  AudioSource* s = f.Source();
  // Each shot is louder than the one before, so gain tells the age of a voice. The two dropped
  // shots had 0.1 and 0.2, which leaves 0.3 as the quietest survivor.
  for (int i = 0; i < AudioSystem::kOneShotVoices + 2; ++i) s->PlayOneShot(f.crash.get(), 0.1f * (i + 1));
  EXPECT_EQ(f.device->liveVoices(), AudioSystem::kOneShotVoices);
  float quietest = 1.0f;
  for (const auto& v : f.device->playingVoices()) quietest = std::min(quietest, v.gain);
  EXPECT_FLOAT_EQ(quietest, 0.3f);  // the first two gave way
}

TEST(AudioSource, VolumeAndPitchAreClamped) {
  struct Case {
    float in, volume, pitch;
  };
  // Volume is held to 0..1 and pitch to 0.01..10. NaN has no nearest limit, so it gets a fixed
  // result instead: volume 0 and the normal pitch 1.
  const Case cases[] = {
      {0.5f, 0.5f, 0.5f}, {NAN, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.01f}, {0.0f, 0.0f, 0.01f},
      {2.0f, 1.0f, 2.0f}, {100.0f, 1.0f, 10.0f}, {INFINITY, 1.0f, 10.0f},
  };
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->Play();
  for (const Case& c : cases) {
    s->SetVolume(c.in);
    s->SetPitch(c.in);
    EXPECT_EQ(s->volume(), c.volume) << c.in;
    EXPECT_EQ(s->pitch(), c.pitch) << c.in;
    // Both setters act on the voice that is already playing, without a frame in between.
    const auto v = f.device->playingVoices().at(0);
    EXPECT_EQ(v.gain, c.volume) << c.in;
    EXPECT_EQ(v.pitch, c.pitch) << c.in;
  }
  // A scale that is NaN or negative must end as gain 0. The name check in the loop leaves out the
  // looping clip, which is also in the play history.
  s->PlayOneShot(f.click.get(), NAN);
  s->PlayOneShot(f.click.get(), -3.0f);
  for (const auto& p : f.device->plays()) {
    if (p.clip == "click") {
      EXPECT_EQ(p.gain, 0.0f);
    }
  }
}

TEST(AudioSource, NewClipRestartsAPlayingSourceAndTheSameClipDoesNothing) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->SetLoop(true);
  s->Play();
  f.Frames(10);
  EXPECT_NEAR(s->time(), 0.2, 1e-9);
  // Setting the clip it already has must not add a play or move the position, 10 * 0.02 = 0.2 s by
  // now.
  s->SetClip(f.loop.get());
  EXPECT_EQ(f.device->plays().size(), 1u);
  EXPECT_NEAR(s->time(), 0.2, 1e-9);
  s->SetClip(f.crash.get());
  ASSERT_EQ(f.device->plays().size(), 2u);
  EXPECT_EQ(f.device->plays()[1].clip, "crash");
  EXPECT_EQ(s->time(), 0.0);
  EXPECT_TRUE(s->isPlaying());

  AudioSource* quiet = f.Source();  // not playing: the clip is only stored
  quiet->SetClip(f.loop.get());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(f.device->plays().size(), 2u);
}

TEST(AudioSource, PauseKeepsThePlaceAndPlayOrUnPauseGoOn) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->Play();
  f.Frames(10);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Frames that pass during the pause do not count: the time stays at 0.2 s, and the five frames
  // after UnPause bring it to 0.3 s.
  f.Frames(10);
  EXPECT_NEAR(s->time(), 0.2, 1e-9);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  f.Frames(5);
  EXPECT_NEAR(s->time(), 0.3, 1e-9);
  s->Pause();
  s->Play();  // the music player's resume: on from the paused place
  EXPECT_NEAR(s->time(), 0.3, 1e-9);
  s->Play();  // a playing source starts over
  EXPECT_EQ(s->time(), 0.0);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0);
}

TEST(AudioSource, AClipThatDoesNotLoopEnds) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.click.get());
  s->Play();
  // 4 * 0.02 = 0.08 s is still inside the 0.1 s clip; two more frames make 0.12 s and pass its
  // end.
  f.Frames(4);
  EXPECT_TRUE(s->isPlaying());
  f.Frames(2);
  EXPECT_FALSE(s->isPlaying());
  // Set while nothing is playing, the pitch still applies to the next Play. At normal speed the
  // three frames below would not reach the end.
  s->SetPitch(2.0f);
  s->Play();
  f.Frames(3);  // 0.06 s at double speed covers 0.12 s of a 0.1 s clip
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, DisablingDeactivatingOrDestroyingStopsEverything) {
  struct Case {
    const char* what;
    std::function<void(Fixture&, AudioSource&)> act;
  };
  const Case cases[] = {
      {"disable", [](Fixture&, AudioSource& s) { s.SetEnabled(false); }},
      {"deactivate", [](Fixture& f, AudioSource&) { f.object->SetActive(false); }},
      {"destroy source", [](Fixture& f, AudioSource& s) { f.engine.Destroy(&s); }},
      {"destroy object", [](Fixture& f, AudioSource&) { f.engine.Destroy(f.object); }},
  };
  for (const Case& c : cases) {
    // Every case needs its own engine, since the actions disable or destroy what the others rely
    // on.
    Fixture f;
    AudioSource* s = f.Source();
    s->SetClip(f.loop.get());
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(f.crash.get());
    ASSERT_EQ(f.device->playingVoices().size(), 2u) << c.what;
    // Silence is required straight after the action and again after a frame, when destroyed
    // objects have been freed. Only the device is asked from here on, because s may no longer
    // exist.
    c.act(f, *s);
    EXPECT_TRUE(f.device->playingVoices().empty()) << c.what;
    f.Frames(1);
    EXPECT_TRUE(f.device->playingVoices().empty()) << c.what;
  }
}

TEST(AudioSource, DestroyedSourcesGiveTheirVoicesBack) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->Play();
  s->PlayOneShot(f.click.get());
  // One voice belongs to the source's own clip and one to the one-shot; destroying the source must
  // release both.
  EXPECT_EQ(f.device->liveVoices(), 2);
  f.engine.Destroy(s);
  f.Frames(1);
  EXPECT_EQ(f.device->liveVoices(), 0);
}

TEST(AudioSource, DisabledSourceDoesNotPlay) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->SetEnabled(false);
  // Requests made while disabled are dropped before they reach the device, so even its play
  // history stays empty.
  s->Play();
  s->PlayOneShot(f.click.get());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(f.device->plays().empty());
  s->SetEnabled(true);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, ListenerVolumeMultipliesEverythingButOptedOutSources) {
  Fixture f;
  AudioSource* music = f.Source();
  music->SetClip(f.loop.get());
  music->SetVolume(0.5f);
  music->Play();
  AudioSource* ui = f.Source();
  ui->SetClip(f.crash.get());
  ui->SetIgnoreListenerVolume(true);
  ui->Play();
  // Changing the master volume also updates voices already playing: 0.5 * 0.25 = 0.125 for the
  // music, while the source that ignores it keeps 1.0.
  f.audio->SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(f.device->voice(f.device->plays()[0].voice).gain, 0.125f);
  EXPECT_FLOAT_EQ(f.device->voice(f.device->plays()[1].voice).gain, 1.0f);
  f.audio->SetMasterVolume(NAN);
  EXPECT_EQ(f.audio->masterVolume(), 0.0f);
  f.audio->SetMasterVolume(3.0f);
  EXPECT_EQ(f.audio->masterVolume(), 1.0f);
}

TEST(AudioSource, GlobalPauseHoldsEveryVoiceWhereItIs) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->Play();
  s->PlayOneShot(f.crash.get());
  f.Frames(5);
  f.audio->SetPaused(true);
  EXPECT_TRUE(f.device->playingVoices().empty());
  EXPECT_TRUE(s->isPlaying());  // still playing as far as the game can tell
  s->PlayOneShot(f.click.get());  // waits for the pause to end
  EXPECT_TRUE(f.device->playingVoices().empty());
  // These 0.4 s would carry the 0.5 s crash, already 0.1 s in, to its end. Finding three voices
  // after the pause shows that it was held, and that the click asked for meanwhile has started.
  f.Frames(20);
  EXPECT_NEAR(s->time(), 0.1, 1e-9);
  f.audio->SetPaused(false);
  EXPECT_EQ(f.device->playingVoices().size(), 3u);
  EXPECT_NEAR(s->time(), 0.1, 1e-9);

  s->Pause();  // a source paused by itself stays paused through a global pause
  f.audio->SetPaused(true);
  f.audio->SetPaused(false);
  EXPECT_FALSE(s->isPlaying());
  // The voice must be Paused rather than stopped, so that the source's own pause survives the end
  // of the global one.
  EXPECT_EQ(f.device->voice(f.device->plays()[0].voice).state, VoiceState::Paused);
}

TEST(AudioSource, ADestroyedClipSilencesItsSourcesAndFreesItsBuffer) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->SetLoop(true);
  s->Play();
  EXPECT_EQ(f.device->liveBuffers(), 1);
  // The source does not own its clip. Its reference reads as empty at once, and after the next
  // frame the voice is silent and the device buffer is gone.
  f.loop.reset();
  EXPECT_FALSE(s->clip());
  f.Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(f.device->liveBuffers(), 0);
  s->Play();  // no clip: nothing happens
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, SpatialSourcesArePlacedAroundTheListener) {
  Fixture f;
  engine::GameObject* ear = f.engine.CreateObject("camera");
  ear->AddComponent<engine::AudioListener>();
  ear->transform().SetPosition({10, 0, 0});
  AudioSource* flat = f.Source();
  flat->SetClip(f.loop.get());
  flat->Play();
  engine::GameObject* other = f.engine.CreateObject("rival");
  other->transform().SetPosition({10, 0, 5});
  AudioSource* placed = other->AddComponent<AudioSource>();
  placed->SetClip(f.loop.get());
  placed->SetSpatialBlend(1.0f);
  placed->Play();
  // A frame runs before the positions are read. The device gets them relative to the listener:
  // (10, 0, 5) minus (10, 0, 0) gives (0, 0, 5), while a source without spatial blend stays at
  // zero.
  f.Frames(1);
  EXPECT_EQ(f.device->voice(f.device->plays()[0].voice).position, engine::Vector3(0, 0, 0));
  EXPECT_EQ(f.device->voice(f.device->plays()[1].voice).position, engine::Vector3(0, 0, 5));
}

TEST(RecordingAudioDevice, MixesPlayingVoicesAtTheirGain) {
  Fixture f;
  AudioSource* s = f.Source();
  s->SetClip(f.loop.get());
  s->SetVolume(0.5f);
  s->Play();
  const std::vector<float> mix = f.device->Mix(4800);
  float peak = 0.0f;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  // The tolerance is there because no sample need fall exactly on the crest of the wave.
  EXPECT_NEAR(peak, 0.25f, 0.01f);  // a tone of amplitude 0.5 at gain 0.5
}

}  // namespace
