/*
 * Checks the interface sounds against an audio device that records each play, so voices and gain
 * can be inspected without hearing anything. The volume is static and outlives any player: a
 * player picks it up when it starts and follows later changes. Only one player stays current, the
 * newest, and it survives scene changes.
 */
#include "game/core/sound_effect_player.h"

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"

using game::SoundEffectPlayer;

namespace {

struct SoundFixture : core_test::EngineFixture {
  engine::RecordingAudioDevice* device = nullptr;
  engine::AudioSystem* audio = nullptr;
  SoundFixture() {
    auto d = std::make_unique<engine::RecordingAudioDevice>();
    // The raw pointer is taken before the move. The audio system owns the device afterwards, so
    // the pointer is good only while that system lives.
    device = d.get();
    audio = engine.AddSystem<engine::AudioSystem>(engine, std::move(d));
    // Static volume carries over between tests, so it is reset both before and after.
    SoundEffectPlayer::SetVolume(1.0f);
  }
  ~SoundFixture() { SoundEffectPlayer::SetVolume(1.0f); }
};

TEST(SoundEffectPlayer, VolumeWrittenBeforeAnyPlayerIsWhatTheNextOneStartsWith) {
  SoundFixture f;
  SoundEffectPlayer::SetVolume(0.3f);
  auto* player = f.Add<SoundEffectPlayer>("sounds");
  player->PlayButton();  // before its own start: runs the start-up first
  ASSERT_TRUE(player->source);
  EXPECT_FLOAT_EQ(player->source->volume(), 0.3f);
  SoundEffectPlayer::SetVolume(0.6f);
  EXPECT_FLOAT_EQ(player->source->volume(), 0.6f);
  EXPECT_EQ(SoundEffectPlayer::current.Get(), player);
}

TEST(SoundEffectPlayer, TwoQuickButtonPressesOverlap) {
  SoundFixture f;
  auto* player = f.Add<SoundEffectPlayer>("sounds");
  player->PlayButton();
  player->PlayButton();
  const auto plays = f.device->plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_NE(plays[0].voice, plays[1].voice);
  // Different voices that are both still playing: the second press must not cut off the first.
  EXPECT_EQ(f.device->playingVoices().size(), 2u);
}

TEST(SoundEffectPlayer, TheNewestPlayerWinsAndDestroysTheOlderObject) {
  SoundFixture f;
  // A Ref turns false when its object is destroyed, which a raw pointer could not show.
  const engine::Ref<SoundEffectPlayer> first = f.Add<SoundEffectPlayer>("sounds1");
  f.engine.Frame(0.02);
  auto* second = f.Add<SoundEffectPlayer>("sounds2");
  // The second player takes over in its own start, so this frame has to run before the checks.
  f.engine.Frame(0.02);
  EXPECT_EQ(SoundEffectPlayer::current.Get(), second);
  EXPECT_FALSE(first) << "the older player's object is gone";
  f.engine.LoadScene("next");
  f.engine.Frame(0.02);
  EXPECT_EQ(SoundEffectPlayer::current.Get(), second) << "kept across scene changes";
}

TEST(SoundEffectPlayer, InterfaceSoundsAreHeardThroughThePauseFade) {
  SoundFixture f;
  auto* player = f.Add<SoundEffectPlayer>("sounds");
  // Zero is where the pause fade leaves the master volume, so a gain above 0 means interface
  // sounds do not depend on it.
  f.audio->SetMasterVolume(0.0f);
  player->PlayPage();
  const auto plays = f.device->plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_GT(plays[0].gain, 0.0f);
}

}  // namespace
