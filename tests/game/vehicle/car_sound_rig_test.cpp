// The full car sound set on the test car, driven headless with scripted input and heard
// through the recording device's mix.
#include "game/vehicle/car_sound_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/car_sound_feed.h"
#include "game/vehicle/collision_sounds.h"
#include "game/vehicle/crossfade_sound_bank.h"
#include "game/vehicle/engine_sound.h"
#include "game/vehicle/test_car.h"

namespace game {
namespace {

constexpr int kMixRate = 8000;

// Each engine clip is a tone at the firing frequency of its rpm (four cylinders: rpm / 30), so
// the engine is heard at rpm / 30 Hz whichever voices sound.
struct SoundDrive {
  engine::Engine eng;
  engine::RecordingAudioDevice* device = nullptr;
  TestCar car;
  CarSoundRig rig;
  std::vector<std::unique_ptr<engine::AudioClip>> owned;

  SoundDrive() {
    eng.AddSystem<engine::PhysicsWorld>();
    auto recorder = std::make_unique<engine::RecordingAudioDevice>();
    device = recorder.get();
    eng.AddSystem<engine::AudioSystem>(eng, std::move(recorder));
    eng.RegisterScene(0, "drive", [this](engine::Scene& scene) {
      BuildTestGround(scene);
      car = BuildTestCar(scene);
      CarSoundRigClips clips;
      for (int rpm : {1000, 2500, 4000, 5500, 7000, 8500})
        clips.engineLoops.push_back(Tone("engine_" + std::to_string(rpm), rpm / 30.0f));
      for (const char* n : {"skid_0.15", "skid_0.4", "skid_0.8"}) clips.tyreSqueals.push_back(Tone(n, 900.0f));
      for (const char* n : {"gravel_5", "gravel_20"}) clips.surfaceA.push_back(Tone(n, 80.0f));
      for (const char* n : {"tarmac_5", "tarmac_20"}) clips.roadNoise.push_back(Tone(n, 70.0f));
      clips.heavyImpacts.push_back(Tone("heavy_0", 60.0f));
      rig = AddCarSounds(*car.root, clips);
    });
    eng.Boot();
  }
  // Everything but the engine is quiet in the clip itself, so the engine's tone is what is heard.
  engine::Ref<engine::AudioClip> Tone(const std::string& name, float hz) {
    const float amplitude = name.starts_with("engine_") ? 0.5f : 0.02f;
    owned.push_back(engine::AudioClip::Tone(name, hz, 2.0, kMixRate, amplitude));
    return owned.back().get();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) eng.Frame(eng.time().fixedDeltaTime());
  }
  // The frequency heard now, from the zero crossings of a quarter second of the mix.
  double HeardFrequency() const {
    const std::vector<float> mix = device->Mix(kMixRate / 4, kMixRate);
    int crossings = 0;
    for (size_t i = 1; i < mix.size(); ++i) crossings += (mix[i - 1] < 0.0f) != (mix[i] < 0.0f) ? 1 : 0;
    return crossings / 2.0 / 0.25;
  }
  float GainOf(const std::string& prefix) const {
    float g = 0.0f;
    for (const auto& v : device->playingVoices())
      if (v.clip.starts_with(prefix)) g += v.gain;
    return g;
  }
};

TEST(CarSoundRig, HangsTheSoundsOnTheCarWithTheirLinks) {
  SoundDrive d;
  d.Run(0.1f);
  ASSERT_TRUE(d.rig.engineSound);
  EXPECT_EQ(d.rig.engineSound->gameObject().name(), "Engine");
  EXPECT_EQ(d.rig.engineSound->coreLink.Get(), d.car.physics.Get());
  EXPECT_EQ(d.rig.engineSound->valueBands.size(), 6u);
  EXPECT_EQ(d.rig.engineSound->valueBands[2], Vector2(2500.0f, 5500.0f));
  ASSERT_TRUE(d.rig.surfaceA);
  EXPECT_EQ(d.rig.surfaceA->bodyLink.Get(), d.car.body.Get());
  EXPECT_FALSE(d.rig.surfaceB);  // no clips, no bank
  EXPECT_FALSE(d.rig.tyres);     // replaced by the four-wheel skid sound
  ASSERT_TRUE(d.rig.feed->skidSound);
  EXPECT_EQ(d.rig.feed->skidSound->referenceValues, (std::vector<float>{0.15f, 0.4f, 0.8f}));
  ASSERT_TRUE(d.rig.roadNoise);
  EXPECT_EQ(d.rig.roadNoise->gameObject().name(), "Road [speed]");
  // Engine, surface, road, skid and collisions all follow the car-sound volume.
  EXPECT_EQ(d.car.root->GetComponentsInChildren<CarSoundLevel>().size(), 5u);
}

TEST(CarSoundRig, EngineIsHeardAtItsRpmWhileTheCarAccelerates) {
  SoundDrive d;
  d.car.input->controls = {.throttle = 1.0f};
  d.Run(0.5f);
  std::vector<float> rpms;
  for (int i = 0; i < 8; ++i) {
    d.Run(0.5f);
    const float rpm = d.car.physics->engineRpm;
    rpms.push_back(rpm);
    EXPECT_NEAR(d.HeardFrequency(), rpm / 30.0, 0.06 * rpm / 30.0 + 8.0) << "at " << rpm << " rpm";
  }
  EXPECT_GT(*std::max_element(rpms.begin(), rpms.end()), 1.5f * rpms.front());
  EXPECT_GT(d.GainOf("engine_"), 0.3f);
  EXPECT_GT(d.GainOf("tarmac_"), 0.1f);  // road noise grows with speed
  EXPECT_FLOAT_EQ(d.GainOf("gravel_"), 0.0f);  // no wheel on gravel
}

TEST(CarSoundRig, SlidingCarSoundsItsTyres) {
  SoundDrive d;
  d.car.input->controls = {.throttle = 1.0f};
  d.Run(4.0f);
  EXPECT_LT(d.GainOf("skid_"), 0.05f);  // straight on: hardly a sound from the tyres
  d.car.input->controls = {.steering = 1.0f, .throttle = 1.0f, .handbrake = 1.0f};
  float loudest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    d.Run(0.05f);
    loudest = std::max(loudest, d.GainOf("skid_"));
  }
  EXPECT_GT(loudest, 0.1f);
}

}  // namespace
}  // namespace game
