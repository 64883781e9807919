/*
 * Runs the crossfading sound banks through whole frames instead of calling their maths directly. A
 * test sets clips and ranges, writes the input (the bank's value, the shared core, a body's
 * velocity or the wheel data), steps frames and reads each clip's gain back by clip name. Gains
 * are products: the clip's crossfade weight, the volume table looked up by value and load, and the
 * master volume. The later tests cover the four-wheel variant and the feed that swaps a plain tyre
 * bank for it during the first frame, so banks must be fully configured before that frame.
 */
#include "game/vehicle/crossfade_sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/car_sound_feed.h"
#include "game/vehicle/car_sound_fixture.h"
#include "game/vehicle/wheel_suspension.h"

namespace game {
namespace {

using test::CarSoundFixture;

// The object name is part of the set-up: a tag such as [rpm] or [speed] makes the bank take its
// value from the car, while an untagged bank such as "whine" keeps the value the test writes.
// Clips are assigned before any frame runs, because the references are read from their names at
// set-up.
CrossfadeSound* AddBank(CarSoundFixture& f, const std::string& object, const std::vector<std::string>& clips,
                        double seconds = 1.0) {
  auto* b = f.Child(object)->AddComponent<CrossfadeSound>();
  b->clips = f.Clips(clips, seconds);
  return b;
}

TEST(CrossfadeSound, ClipsCrossfadeByTheValueReadFromTheirNames) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "whine", {"skid_1000", "skid_3000", "skid_5000"});
  f.Frames(1);
  EXPECT_EQ(b->referenceValues, (std::vector<float>{1000.0f, 3000.0f, 5000.0f}));
  ASSERT_EQ(b->sources.size(), 3u);
  struct Case {
    float value;
    float gains[3];
  };
  // Between two references the weights are linear: 2000 is (2000 - 1000) / (3000 - 1000) = 0.5 of
  // the way, so both clips get half. Below the first reference or above the last, the end clip
  // holds full gain.
  const Case cases[] = {{500.0f, {1, 0, 0}}, {2000.0f, {0.5f, 0.5f, 0}}, {3000.0f, {0, 1, 0}}, {6000.0f, {0, 0, 1}}};
  for (const Case& c : cases) {
    b->value = c.value;
    f.Frames(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_FLOAT_EQ(f.GainOf(b->clips[static_cast<size_t>(i)]->name()), c.gains[i]) << c.value << " clip " << i;
  }
}

TEST(CrossfadeSound, FollowsTheCoreAndTheVolumeTable) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "intake [rpm]", {"intake_2000", "intake_6000"});
  b->minValue = 1000.0f;
  b->maxValue = 7000.0f;
  // The table holds the gains at the four corners: x and y are the low and high value without
  // load, z and w the same at full load. At d = 0.5 and load 1 the gain is halfway from 0.2 to
  // 1.0, which is 0.6; without load it is halfway from 0.0 to 0.6, which is 0.3.
  b->volumeTable = {0.0f, 0.6f, 0.2f, 1.0f};
  b->varyPitch = true;
  f.core->engineRpm = 4000.0f;  // d = 0.5, weights 0.5 / 0.5
  f.core->throttle = 1.0f;
  f.Frames(2);
  EXPECT_FLOAT_EQ(b->value, 4000.0f);
  EXPECT_FLOAT_EQ(b->gain, 0.6f);
  EXPECT_FLOAT_EQ(f.GainOf("intake_2000"), 0.3f);
  // Without pitch ranges, pitch is the value over the clip's own reference, here 4000 / 2000.
  EXPECT_FLOAT_EQ(b->pitches[0], 2.0f);
  EXPECT_FLOAT_EQ(b->pitches[1], 4000.0f / 6000.0f);
  f.core->throttle = 0.0f;
  f.Frames(1);
  EXPECT_FLOAT_EQ(b->gain, 0.3f);
  b->pitchRanges = {{0.8f, 1.2f}};  // one range for every clip, by d
  f.Frames(1);
  // The range now replaces the reference ratio: 0.8 + 0.4 * 0.5 = 1.0 for both clips, which had
  // been at 2.0 and 0.67.
  EXPECT_FLOAT_EQ(b->pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(b->pitches[1], 1.0f);
}

TEST(CrossfadeSound, LoadFollowsTheThrottleAtItsRates) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "Engine hum", {"hum_1000"});
  b->loadRiseRate = 2.0f;  // per second: 0.04 per 0.02 s frame
  b->loadFallRate = 5.0f;
  f.core->throttle = 1.0f;
  f.Frames(5);
  // Five frames at 0.04 each; the throttle's jump to 1 is not followed at once.
  EXPECT_NEAR(b->load, 0.2f, 1e-5f);
  f.core->throttle = 0.0f;
  f.Frames(1);
  // Falling uses its own rate: 0.2 - 5 * 0.02 = 0.1.
  EXPECT_NEAR(b->load, 0.1f, 1e-5f);
  b->loadFallRate = 0.0f;  // one rate at 0: no smoothing
  f.Frames(1);
  EXPECT_FLOAT_EQ(b->load, 0.0f);
}

TEST(CrossfadeSound, MuteOutsideRangeSilencesEverySourceAtOnce) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "whine", {"whine_0.2", "whine_0.6"});
  b->muteOutsideRange = true;
  b->value = 0.4f;
  f.Frames(2);
  EXPECT_GT(f.GainOf("whine_0.2"), 0.0f);
  EXPECT_GT(f.GainOf("whine_0.6"), 0.0f);
  // Above the range. Without the mute flag the last clip would go on sounding, as the 6000 case of
  // the first test shows.
  b->value = 1.5f;
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("whine_0.2"), 0.0f);
  EXPECT_FLOAT_EQ(f.GainOf("whine_0.6"), 0.0f);
  EXPECT_FLOAT_EQ(b->previousValue, 0.4f);  // not taken while muted
}

TEST(CrossfadeSound, DegenerateSceneDataGivesNoNaN) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "whine", {"whine_0", "whine_0"});  // references 0 and 0
  // An empty range turns the normalised position (value - min) / (max - min) into 0 / 0, on top of
  // the zero distance between the two references.
  b->minValue = b->maxValue = 3.0f;
  b->varyPitch = true;
  b->value = 3.0f;
  f.Frames(2);
  for (const engine::VoiceView& v : f.device->playingVoices()) {
    EXPECT_FALSE(std::isnan(v.gain));
    EXPECT_FLOAT_EQ(v.pitch, 1.0f);  // x / 0 is no pitch
  }
}

TEST(CrossfadeSound, OneShotTriggersOnceAndBlocksForTheClip) {
  CarSoundFixture f;
  CrossfadeSound* b = AddBank(f, "kick", {"kick_1"}, 0.3);
  b->oneShot = true;
  b->volumeTable = {0.0f, 1.0f, 0.0f, 1.0f};  // gain = value
  f.Frames(1);
  EXPECT_TRUE(f.Plays().empty());  // one-shot sources wait for a trigger
  b->value = 1.0f;  // heard one frame later, through the previous value
  f.Frames(2);
  ASSERT_EQ(f.Plays().size(), 1u);
  EXPECT_TRUE(b->triggerLatched);
  // The tolerance allows for one 0.02 s frame between the trigger and the clock read here.
  EXPECT_NEAR(b->blockedUntil, f.engine.time().gameTime() + 0.3, 0.021);
  // 30 frames are 0.6 s, twice the clip's length, so the block has run out and only the latch can
  // prevent a second play.
  f.Frames(30);
  EXPECT_EQ(f.Plays().size(), 1u);  // the latch holds while the gain stays up
  // Only a gain of zero releases the latch. The value stays at 1, so restoring the volume is
  // enough to trigger again.
  b->masterVolume = 0.0f;
  f.Frames(1);
  EXPECT_FALSE(b->triggerLatched);
  b->masterVolume = 1.0f;
  f.Frames(1);
  EXPECT_EQ(f.Plays().size(), 2u);
}

TEST(CrossfadeSound, BodyTagFollowsTheCarsSpeed) {
  CarSoundFixture f(true);
  f.car->AddComponent<engine::BoxCollider>();
  auto* body = f.car->AddComponent<engine::RigidBody>();
  CrossfadeSound* b = AddBank(f, "tarmac [speed]", {"tarmac_5", "tarmac_20"});
  body->SetVelocity({0.0f, 0.0f, 12.5f});
  // Gravity would add a downward part to the velocity during the step and disturb the speed under
  // test.
  f.engine.GetSystem<engine::PhysicsWorld>()->SetGravity({0.0f, 0.0f, 0.0f});
  f.Frames(1);
  EXPECT_NEAR(b->value, 12.5f, 1e-3f);
  // (12.5 - 5) / (20 - 5) = 0.5, so the two clips share the level equally.
  EXPECT_NEAR(f.GainOf("tarmac_5"), 0.5f, 1e-3f);
}

// --- Four wheels ---------------------------------------------------------------------------

TEST(WheelSkidSound, OneSkiddingWheelPlaysAQuarterOfTheFullLevel) {
  CarSoundFixture f;
  auto* skid = f.Child("tyres")->AddComponent<WheelSkidSound>();
  skid->clips = f.Clips({"skid_0.2", "skid_0.8"});
  skid->volumeTable = {0.0f, 0.0f, 0.0f, 1.0f};  // silent without slip or without load
  f.Frames(1);
  // Each pair is a wheel's slip and load. Every wheel adds a quarter of its own gain, so four
  // equal wheels give the full 0.8.
  skid->wheelInputs.assign(4, Vector2(0.8f, 1.0f));
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.8"), 0.8f);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.2"), 0.0f);
  skid->wheelInputs = {{0.8f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.8"), 0.2f);
  // Each skidding wheel has gain 0.5, split 0.5 / 0.5 between the clips: 2 * 0.25 / 4 = 0.125 per
  // clip.
  skid->wheelInputs = {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  f.Frames(1);  // halfway between the two clips, two wheels of four
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.2"), 0.125f);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.8"), 0.125f);
  skid->muteOutsideRange = true;
  // Puts both skidding wheels, at 0.5, above the range; the other two have no load and add
  // nothing.
  skid->maxValue = 0.4f;
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.2"), 0.0f);
}

// The wheels' slip and the ground under them reach the tyre and surface banks, and the tyre
// bank is turned into a four-wheel skid sound at set-up.
TEST(CarSoundFeed, BanksFollowWheelSlipAndSurface) {
  CarSoundFixture f;
  auto* wheels = f.car->AddComponent<WheelSuspension>();
  CrossfadeSound* tyre = AddBank(f, "tyres", {"skid_0.2", "skid_0.8"});
  // Taken now because the tyre component is gone after the first frame, while its object stays and
  // carries the replacement.
  engine::GameObject* tyreObject = &tyre->gameObject();
  tyre->volumeTable = {0.0f, 0.0f, 0.0f, 1.0f};
  tyre->masterVolume = 0.9f;
  tyre->maxValue = 0.9f;
  CrossfadeSound* tarmac = AddBank(f, "tarmac", {"tarmac_5", "tarmac_20"});
  tarmac->volumeTable = {0.0f, 0.0f, 1.0f, 1.0f};  // as loud as the share of wheels on it
  auto* feed = f.car->AddComponent<CarSoundFeed>();
  feed->tyreSound = tyre;
  feed->surfaceSoundA = tarmac;
  f.Frames(1);

  ASSERT_FALSE(feed->tyreSound);  // replaced
  WheelSkidSound* skid = feed->skidSound.Get();
  ASSERT_NE(skid, nullptr);
  EXPECT_EQ(&skid->gameObject(), tyreObject);
  EXPECT_FLOAT_EQ(skid->masterVolume, 0.9f);
  EXPECT_FLOAT_EQ(skid->maxValue, 0.9f);
  EXPECT_EQ(skid->volumeTable, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(skid->referenceValues, (std::vector<float>{0.2f, 0.8f}));

  wheels->soundPairs = {Vector2(0.8f, 1.0f), Vector2(0.8f, 1.0f), Vector2(0.0f), Vector2(0.0f)};
  wheels->surfaceSoundLoads = {0.5f, 0.0f};
  f.Frames(1);
  // Two wheels of four at d = 0.8 / 0.9, at master volume 0.9.
  EXPECT_NEAR(f.GainOf("skid_0.8"), 0.5f * (0.8f / 0.9f) * 0.9f, 1e-5f);
  // Only the load moves this bank's gain: with half the wheels on the surface the table gives 0.5,
  // all of it on the lowest clip.
  EXPECT_FLOAT_EQ(f.GainOf("tarmac_5"), 0.5f);
  wheels->soundPairs = {Vector2(0.0f), Vector2(0.0f), Vector2(0.0f), Vector2(0.0f)};
  wheels->surfaceSoundLoads = {0.25f, 0.0f};
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.8"), 0.0f);
  EXPECT_FLOAT_EQ(f.GainOf("tarmac_5"), 0.25f);
}

// The car-sound volume setting reaches every sound under the car, the skid sound that replaced
// the tyre bank included.
TEST(CarSoundFeed, CarSoundVolumeReachesTheSkidSound) {
  CarSoundFixture f;
  auto* wheels = f.car->AddComponent<WheelSuspension>();
  CrossfadeSound* tyre = AddBank(f, "tyres", {"skid_0.5"});
  auto* feed = f.car->AddComponent<CarSoundFeed>();
  feed->tyreSound = tyre;
  f.Frames(1);
  wheels->soundPairs = {Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f)};
  // Has to run after the first frame, since the skid sound does not exist before it. The search
  // goes by the shared base type, so it finds the replacement without knowing its class.
  for (CarSoundLevel* s : f.car->GetComponentsInChildren<CarSoundLevel>()) s->SetCarSoundVolume(0.4f);
  f.Frames(1);
  // A single clip takes the whole weight and four equal wheels at load 1 add up to full level,
  // which leaves just the volume setting.
  EXPECT_FLOAT_EQ(f.GainOf("skid_0.5"), 0.4f);
}

}  // namespace
}  // namespace game
