#include "game/vehicle/collision_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/car_sound_fixture.h"

namespace game {
namespace {

using test::CarSoundFixture;

struct CollisionFixture : CarSoundFixture {
  CollisionSounds* sounds = nullptr;

  explicit CollisionFixture(bool withPhysics = false) : CarSoundFixture(withPhysics) {
    sounds = car->AddComponent<CollisionSounds>();
    sounds->lightImpactClips = Clips({"light_0"}, 0.1);
    sounds->heavyImpactClips = Clips({"heavy_0"}, 0.1);
    sounds->crashClipsA = Clips({"crashA_0"}, 0.1);
    sounds->crashClipsB = Clips({"crashB_0", "crashB_1", "crashB_2"}, 0.1);
    sounds->scrapeClipA = Clip("scrapeA");
    sounds->scrapeClipB = Clip("scrapeB");
  }
  // Past the guard time, with a clean call log.
  void Settle() {
    Frames(12);
    ClearPlays();
  }
  void Hit(float speed) {
    engine::ContactInfo c;
    c.relativeVelocity = {0.0f, -speed, 0.0f};
    sounds->OnContactBegin(c);
  }
};

TEST(CollisionSounds, ImpactsPickTheirSetAndVolumeBySpeed) {
  CollisionFixture f;
  f.sounds->lightImpactVolume = 0.8f;
  f.sounds->heavyImpactVolume = 0.5f;
  f.Settle();
  struct Case {
    float speed;
    const char* clip;
    float gain;
    bool crash;
  };
  const Case cases[] = {
      {0.5f, "light_0", 0.5f * 0.8f, false},
      {1.0f, "heavy_0", 0.5f * 0.5f, false},  // exactly the light speed counts as heavy
      {2.0f, "heavy_0", 1.0f * 0.5f, false},  // the crash layer needs more than the heavy speed
      {3.5f, "heavy_0", 1.0f * 0.5f, true},
  };
  for (const Case& c : cases) {
    f.Hit(c.speed);
    const auto plays = f.Plays();
    ASSERT_EQ(plays.size(), c.crash ? 2u : 1u) << c.speed;
    EXPECT_EQ(plays[0].clip, c.clip) << c.speed;
    EXPECT_FLOAT_EQ(plays[0].gain, c.gain) << c.speed;
    if (c.crash) {
      EXPECT_EQ(plays[1].clip, "crashB_0");  // level 0.5 x [0.75, 1.5] stays below 1
      EXPECT_FLOAT_EQ(plays[1].gain, 0.5f);  // at the heavy volume
    }
    EXPECT_TRUE(f.sounds->touching);
    f.Frames(11);
    f.ClearPlays();
  }
}

TEST(CollisionSounds, ContactsWithinTheGuardTimeAreIgnored) {
  CollisionFixture f;
  f.Frames(5);  // 0.1 s of game time: the last impact still counts as time 0
  f.Hit(0.5f);
  EXPECT_TRUE(f.Plays().empty());
  EXPECT_FALSE(f.sounds->touching);
  f.Settle();
  f.Hit(0.5f);
  f.Frames(5);
  f.Hit(0.5f);  // 0.1 s later
  EXPECT_EQ(f.Plays().size(), 1u);
  f.Frames(6);
  f.Hit(0.5f);  // 0.22 s after the first
  EXPECT_EQ(f.Plays().size(), 2u);
}

TEST(CollisionSounds, CrashClipChoice) {
  CollisionFixture f;
  f.Settle();
  std::map<std::string, int> seen;
  for (int i = 0; i < 60; ++i) {
    f.Hit(50.0f);  // full crash level: 1 x [0.75, 1.5]
    for (const auto& p : f.Plays()) ++seen[p.clip];
    f.ClearPlays();
    f.Frames(11);
  }
  EXPECT_GT(seen["crashB_0"], 0);
  EXPECT_GT(seen["crashB_1"], 0);
  EXPECT_EQ(seen["crashB_2"], 0);
  EXPECT_EQ(seen["heavy_0"], 60);

  f.sounds->altClipSet = true;  // one clip: always that one
  for (int i = 0; i < 10; ++i) {
    f.Hit(50.0f);
    f.Frames(11);
  }
  for (const auto& p : f.Plays()) EXPECT_TRUE(p.clip == "heavy_0" || p.clip == "crashA_0") << p.clip;
}

TEST(CollisionSounds, PickRandomFavoursTheFirstClip) {
  CollisionSounds s;
  const CollisionSounds::ClipList none;
  EXPECT_EQ(s.PickRandom(none), -1);
  EXPECT_EQ(CollisionSounds::PickByLevel(none, 0.5f), -1);
  const CollisionSounds::ClipList three(3);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 4000; ++i) ++counts[s.PickRandom(three)];
  EXPECT_NEAR(counts[0] / 4000.0, 0.5, 0.04);
  EXPECT_NEAR(counts[1] / 4000.0, 0.25, 0.04);
  EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.04);
  struct Case {
    float level;
    int index;
  };
  const Case cases[] = {{-1.0f, 0}, {0.99f, 0}, {1.0f, 1}, {1.5f, 1}, {2.0f, 2}, {9.0f, 2}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(CollisionSounds::PickByLevel(three, c.level), c.index) << c.level;
}

TEST(CollisionSounds, ScrapeLoopsWhileTouchingAndFadesAfter) {
  CollisionFixture f;
  f.Settle();
  f.sounds->Scrape(1.5f);  // half the crash speed range
  EXPECT_FLOAT_EQ(f.GainOf("scrapeB"), 0.5f);
  const auto plays = f.Plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(plays[0].loop);
  f.Frames(1);  // the step after a stay keeps the level
  EXPECT_FLOAT_EQ(f.GainOf("scrapeB"), 0.5f);
  f.Frames(10);  // then 1 per second goes
  EXPECT_NEAR(f.GainOf("scrapeB"), 0.3f, 1e-5f);
  f.Frames(14);
  EXPECT_NEAR(f.GainOf("scrapeB"), 0.02f, 1e-5f);
  f.Frames(1);
  EXPECT_FALSE(f.sounds->loopSource->isPlaying());
  EXPECT_EQ(f.VoicesPlaying("scrapeB"), 0);
}

TEST(CollisionSounds, VolumeZeroSilencesEverything) {
  CollisionFixture f;
  f.Settle();
  f.sounds->Scrape(3.0f);
  f.sounds->SetVolume(0.0f);
  EXPECT_FLOAT_EQ(f.GainOf("scrapeB"), 0.0f);  // at once
  f.ClearPlays();
  f.Hit(50.0f);
  for (const auto& p : f.Plays()) EXPECT_FLOAT_EQ(p.gain, 0.0f) << p.clip;
  EXPECT_EQ(f.Plays().size(), 2u);  // the impact and the crash layer, both silent
  f.sounds->Scrape(3.0f);
  EXPECT_FLOAT_EQ(f.GainOf("scrapeB"), 0.0f);
}

TEST(CollisionSounds, EmptySetsPlayNothing) {
  CarSoundFixture f;
  auto* sounds = f.car->AddComponent<CollisionSounds>();  // every list empty, no scrape clip
  f.Frames(12);
  engine::ContactInfo c;
  for (float speed : {0.5f, 1.5f, 50.0f}) {
    c.relativeVelocity = {speed, 0.0f, 0.0f};
    sounds->OnContactBegin(c);
    f.Frames(11);
  }
  sounds->OnContactStay(c);
  f.Frames(2);
  EXPECT_TRUE(f.Plays().empty());
  EXPECT_TRUE(sounds->touching);
}

// A box dropped on the ground in the physics engine: the contact begins with the falling speed.
TEST(CollisionSounds, BoxDroppedOnTheGroundSoundsItsImpact) {
  CollisionFixture f(true);
  f.sounds->heavyImpactSpeed = 4.0f;
  engine::GameObject* ground = f.engine.CreateObject("ground");
  ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
  f.car->transform().SetPosition({0.0f, 0.8f, 0.0f});  // its bottom 0.3 m up
  f.car->AddComponent<engine::BoxCollider>();
  f.car->AddComponent<engine::RigidBody>()->SetMass(100.0f);
  f.Frames(40);

  const auto plays = f.Plays();
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays[0].clip, "heavy_0");
  const float fall = std::sqrt(2.0f * 9.81f * 0.3f);  // about 2.4 m/s
  EXPECT_NEAR(plays[0].gain, fall / 4.0f, 0.06f);
  EXPECT_NEAR(f.sounds->relativeSpeed, fall, 0.25f);
  EXPECT_TRUE(f.sounds->touching);  // resting on the ground
}

}  // namespace
}  // namespace game
