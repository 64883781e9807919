#include "game/vehicle/engine_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vehicle/car_sound_fixture.h"

namespace game {
namespace {

using test::CarSoundFixture;

// Three loops recorded at 1000, 3000 and 5000 rpm, each band reaching to its neighbours'
// references, with fades that make neighbouring voices sum to one.
EngineSound* AddEngine(CarSoundFixture& f, const std::string& name = "Engine", double clipSeconds = 1.0) {
  auto* e = f.Child(name)->AddComponent<EngineSound>();
  e->clips = f.Clips({"engine_1000", "engine_3000", "engine_5000"}, clipSeconds);
  e->referenceValues = {1000.0f, 3000.0f, 5000.0f};
  e->valueBands = {{0.0f, 3000.0f}, {1000.0f, 5000.0f}, {3000.0f, 10000.0f}};
  e->fadePoints = {{1.0f, 1000.0f}, {3000.0f, 3000.0f}, {5000.0f, 9999.0f}};
  e->volumeByValue = {{0.0f, 1.0f}};
  e->volumeByLoad = {{0.0f, 0.5f}, {1.0f, 1.0f}};
  e->pitchByReference = true;
  return e;
}

TEST(EngineSound, VoiceGainsCrossfadeOverTheRpmRange) {
  CarSoundFixture f;
  AddEngine(f);
  f.Frames(1);
  struct Case {
    float rpm, throttle;
    float gains[3];
  };
  const Case cases[] = {
      {500.0f, 1.0f, {1.0f, 0.0f, 0.0f}},   {1000.0f, 1.0f, {1.0f, 0.0f, 0.0f}},
      {2000.0f, 1.0f, {0.5f, 0.5f, 0.0f}},  {3000.0f, 1.0f, {0.0f, 1.0f, 0.0f}},
      {4000.0f, 1.0f, {0.0f, 0.5f, 0.5f}},  {8000.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
      {10000.0f, 1.0f, {0.0f, 0.0f, 0.0f}},  // band ends are open: the top clip falls silent
      {2000.0f, 0.0f, {0.25f, 0.25f, 0.0f}},  // no load: half the volume
  };
  const char* names[] = {"engine_1000", "engine_3000", "engine_5000"};
  for (const Case& c : cases) {
    f.core->engineRpm = c.rpm;
    f.core->throttle = c.throttle;
    f.Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.GainOf(names[i]), c.gains[i], 1e-5f) << c.rpm << " rpm, " << names[i];
  }
}

TEST(EngineSound, PitchIsTheValueOverTheClipsReference) {
  CarSoundFixture f;
  AddEngine(f);
  f.core->engineRpm = 2000.0f;
  f.core->throttle = 1.0f;
  f.Frames(2);
  for (const engine::VoiceView& v : f.device->playingVoices()) {
    if (v.clip == "engine_1000") {
      EXPECT_FLOAT_EQ(v.pitch, 2.0f);
    } else {
      EXPECT_NEAR(v.pitch, 2.0f / 3.0f, 1e-6f);
    }
  }
  EXPECT_EQ(f.device->playingVoices().size(), 2u);
}

TEST(EngineSound, PitchRangesSpanEachBand) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  e->pitchByReference = false;
  e->pitchRanges = {{0.5f, 1.5f}, {0.6f, 1.4f}, {0.8f, 1.2f}};
  f.core->engineRpm = 2000.0f;
  f.core->throttle = 1.0f;
  f.Frames(2);
  EXPECT_FLOAT_EQ(e->voicePitch[0], 0.5f + 1.0f * (2000.0f / 3000.0f));
  EXPECT_FLOAT_EQ(e->voicePitch[1], 0.6f + 0.8f * 0.25f);
}

TEST(EngineSound, MoreOverlappingBandsThanVoicesKeepsTheFirstInClipOrder) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  e->voiceCount = 1;
  f.core->engineRpm = 2000.0f;
  f.core->throttle = 1.0f;
  f.Frames(2);
  EXPECT_EQ(e->voiceClip, std::vector<int>{0});
  EXPECT_GT(f.GainOf("engine_1000"), 0.0f);
  EXPECT_EQ(f.VoicesPlaying("engine_3000"), 0);
}

TEST(EngineSound, VoicesNotAboveTheThresholdAreSwitchedOff) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  e->audibleThreshold = 0.5f;  // the crossfade halves sit exactly on it
  f.core->throttle = 1.0f;
  f.core->engineRpm = 3000.0f;
  f.Frames(2);
  ASSERT_EQ(e->voices.size(), 2u);
  EXPECT_TRUE(e->voices[0]->enabled());
  EXPECT_FALSE(e->voices[1]->enabled());  // no clip for the second voice
  f.core->engineRpm = 2000.0f;
  f.Frames(1);
  EXPECT_FALSE(e->voices[0]->enabled());
  EXPECT_FALSE(e->voices[1]->enabled());
  EXPECT_TRUE(f.device->playingVoices().empty());
}

TEST(EngineSound, EmptyCurvesAndMissingFadesStaySane) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  e->volumeByValue.clear();  // -1 ...
  e->fadePoints.clear();     // no ramps: full inside the band
  f.core->throttle = 1.0f;
  f.core->engineRpm = 2000.0f;
  f.Frames(2);
  EXPECT_FLOAT_EQ(e->valueVolume, -1.0f);
  EXPECT_EQ(f.device->playingVoices().size(), 0u);  // ... a negative volume: voices inactive
  e->volumeByLoad.clear();  // -1 x -1: both empty lists give full volume, as the rules say
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("engine_1000"), 1.0f);
  EXPECT_FLOAT_EQ(f.GainOf("engine_3000"), 1.0f);
}

TEST(EngineSound, BandFadeRampsOfNoLengthAreNoRamps) {
  struct Case {
    float x;
    Vector2 band, fade;
    float expected;
  };
  const Case cases[] = {
      {1500.0f, {1000.0f, 3000.0f}, {2000.0f, 2500.0f}, 0.5f},
      {2800.0f, {1000.0f, 3000.0f}, {2000.0f, 2500.0f}, 0.4f},
      {2200.0f, {1000.0f, 3000.0f}, {2000.0f, 2500.0f}, 1.0f},
      {1000.0f, {1000.0f, 3000.0f}, {2000.0f, 2500.0f}, 0.0f},  // open end
      {1500.0f, {1000.0f, 3000.0f}, {1000.0f, 3000.0f}, 1.0f},  // no ramps
      {1500.0f, {1000.0f, 3000.0f}, {800.0f, 3200.0f}, 1.0f},   // ramps outside the band
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(EngineSound::BandFade(c.x, c.band, c.fade), c.expected) << c.x;
}

TEST(EngineSound, OneShotFiresOnceUntilTheVolumeFallsToZero) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f, "backfire", 0.5);  // no tag: the test writes value and load
  e->oneShot = true;
  e->load = 1.0f;
  f.Frames(1);
  auto plays = [&] { return static_cast<int>(f.Plays().size()); };

  EXPECT_EQ(plays(), 0);  // value 0 lies in no band
  e->value = 2000.0f;
  f.Frames(1);
  EXPECT_EQ(plays(), 2);  // both voices of the crossfade start together
  EXPECT_TRUE(e->triggerLatched);
  EXPECT_NEAR(e->blockedUntil, f.engine.time().physicsTime() + 0.5, 0.021);

  e->value = 4000.0f;
  f.Frames(50);  // a second: the clips play out and the latch holds
  EXPECT_EQ(plays(), 2);
  e->masterVolume = 0.0f;
  f.Frames(2);
  EXPECT_FALSE(e->triggerLatched);
  e->masterVolume = 1.0f;
  f.Frames(1);
  EXPECT_EQ(plays(), 4);
}

TEST(EngineSound, NameLinkPicksTheInput) {
  CarSoundFixture f;
  EngineSound* linked = AddEngine(f, "Engine loops");
  EngineSound* contains = AddEngine(f, "whine [rpm]");
  EngineSound* free = AddEngine(f, "engine loops");  // the prefix is case-sensitive
  free->value = 1234.0f;
  free->load = 0.3f;
  f.core->engineRpm = 4200.0f;
  f.core->throttle = 0.8f;
  f.Frames(2);
  EXPECT_FLOAT_EQ(linked->value, 4200.0f);
  EXPECT_FLOAT_EQ(linked->load, 0.8f);
  EXPECT_FLOAT_EQ(contains->value, 4200.0f);
  EXPECT_FLOAT_EQ(free->value, 1234.0f);
  EXPECT_FLOAT_EQ(free->load, 0.3f);
}

TEST(EngineSound, RemapAndLoadRate) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  e->remapValue = true;
  e->valueRemap = {0.5f, 100.0f};
  e->loadRate = {0.1f, 0.0f};
  f.core->engineRpm = 3000.0f;
  f.core->throttle = 1.0f;
  f.Frames(3);
  EXPECT_FLOAT_EQ(e->value, 1600.0f);
  EXPECT_NEAR(e->load, 0.3f, 1e-6f);  // at most 0.1 per step
}

TEST(EngineSound, CarSoundVolumeSetsTheMasterVolume) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f);
  CarSoundLevel* level = e;
  level->SetCarSoundVolume(0.25f);
  f.core->engineRpm = 3000.0f;
  f.core->throttle = 1.0f;
  f.Frames(2);
  EXPECT_FLOAT_EQ(f.GainOf("engine_3000"), 0.25f);
}

// --- The tuner ----------------------------------------------------------------------------

TEST(EngineSoundTuner, MarkersShowTheBandsAndWriteThemBack) {
  CarSoundFixture f;
  EngineSound* e = AddEngine(f, "backfire");
  e->value = 2500.0f;
  engine::GameObject* tunerObject = f.engine.CreateObject("tuner");
  f.engine.CreateObject("old child", tunerObject);
  auto* tuner = tunerObject->AddComponent<EngineSoundTuner>();
  tuner->target = e;
  f.Frames(1);  // builds the markers

  ASSERT_EQ(tunerObject->childCount(), 10);  // the old child is gone at the end of the frame
  EXPECT_FLOAT_EQ(tuner->top, 10000.0f);
  ASSERT_EQ(tuner->highMarkers.size(), 3u);
  EXPECT_EQ(tuner->referenceMarkers[1]->name(), "Clip1Ref");
  EXPECT_EQ(tuner->lowMarkers[2]->name(), "Clip2Low");
  EXPECT_EQ(tuner->highMarkers[0]->name(), "Clip0High");
  EXPECT_EQ(tuner->valueMarker->name(), "Value");
  const Vector3 p = tuner->highMarkers[1]->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.z, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(tuner->valueMarker->transform().localPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(tuner->valueMarker->transform().localPosition().z, -1.0f / 3.0f);

  // Drag the middle clip's high end and its reference, and the value marker.
  tuner->highMarkers[1]->transform().SetLocalPosition({0.6f, 0.0f, 1.0f / 3.0f});
  tuner->referenceMarkers[1]->transform().SetLocalPosition({0.4f, 0.0f, 1.0f / 3.0f});
  tuner->valueMarker->transform().SetLocalPosition({0.35f, 0.0f, 0.0f});
  f.Frames(1);
  EXPECT_FLOAT_EQ(e->valueBands[1].y, 6000.0f);
  EXPECT_FLOAT_EQ(e->referenceValues[1], 4000.0f);
  EXPECT_FLOAT_EQ(e->pitchRanges[1].x, 1000.0f / 4000.0f);
  EXPECT_FLOAT_EQ(e->pitchRanges[1].y, 6000.0f / 4000.0f);
  // Fades chain to the neighbours' band ends.
  EXPECT_FLOAT_EQ(e->fadePoints[0].x, 1.0f);            // own low + 1
  EXPECT_FLOAT_EQ(e->fadePoints[0].y, 1000.0f);         // next low
  EXPECT_FLOAT_EQ(e->fadePoints[2].x, 6000.0f);         // previous high, as dragged
  EXPECT_FLOAT_EQ(e->fadePoints[2].y, 9999.0f);         // own high - 1
  EXPECT_FLOAT_EQ(e->value, 3500.0f);
  // The scale stays that of the build, so a dragged top end does not feed back.
  tuner->highMarkers[2]->transform().SetLocalPosition({0.9f, 0.0f, 2.0f / 3.0f});
  f.Frames(3);
  EXPECT_FLOAT_EQ(e->valueBands[2].y, 9000.0f);
}

TEST(EngineSoundTuner, WithoutTargetOrMarkersItDoesNothing) {
  CarSoundFixture f;
  auto* lonely = f.engine.CreateObject("tuner")->AddComponent<EngineSoundTuner>();
  f.Frames(2);
  EXPECT_EQ(lonely->gameObject().childCount(), 0);

  EngineSound* e = AddEngine(f, "backfire");
  engine::GameObject* o = f.engine.CreateObject("tuner 2");
  auto* tuner = o->AddComponent<EngineSoundTuner>();
  tuner->target = e;
  f.Frames(1);
  const std::vector<Vector2> bands = e->valueBands;
  f.engine.Destroy(tuner->lowMarkers[1].Get());
  tuner->highMarkers[0]->transform().SetLocalPosition({0.1f, 0.0f, 0.0f});
  f.Frames(2);
  EXPECT_EQ(e->valueBands, bands);  // a missing marker stops the write-back
}

}  // namespace
}  // namespace game
