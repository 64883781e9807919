#pragma once
// A headless engine with the recording sound device (and physics when asked), a car object carrying a VehiclePhysics
// whose published state the tests write by hand (it has no body, so it switches itself off
// and never overwrites them), and named tone clips.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_device.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/vehicle_physics.h"

namespace game::test {

struct CarSoundFixture {
  engine::RecordingAudioDevice* device = nullptr;
  engine::Engine engine;
  engine::AudioSystem* audio = nullptr;
  engine::GameObject* car = nullptr;
  VehiclePhysics* core = nullptr;
  std::vector<std::unique_ptr<engine::AudioClip>> owned;
  size_t playMark = 0;

  explicit CarSoundFixture(bool withPhysics = false) {
    if (withPhysics) engine.AddSystem<engine::PhysicsWorld>();
    auto recorder = std::make_unique<engine::RecordingAudioDevice>();
    device = recorder.get();
    audio = engine.AddSystem<engine::AudioSystem>(engine, std::move(recorder));
    engine.RegisterScene(0, "sounds", [this](engine::Scene& s) {
      car = s.CreateObject("car");
      core = car->AddComponent<VehiclePhysics>();
    });
    engine.Boot();
  }

  // A short tone named `name`, kept alive by the fixture.
  engine::Ref<engine::AudioClip> Clip(const std::string& name, double seconds = 1.0) {
    owned.push_back(engine::AudioClip::Tone(name, 440.0f, seconds, 8000));
    return owned.back().get();
  }
  std::vector<engine::Ref<engine::AudioClip>> Clips(const std::vector<std::string>& names, double seconds = 1.0) {
    std::vector<engine::Ref<engine::AudioClip>> out;
    for (const std::string& n : names) out.push_back(Clip(n, seconds));
    return out;
  }
  engine::GameObject* Child(const std::string& name) { return engine.CreateObject(name, car); }

  // Frames of one physics step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine.time().fixedDeltaTime());
  }
  // Summed device gain of the voices playing clip (0 when none plays it).
  float GainOf(const std::string& clip) const {
    float g = 0.0f;
    for (const engine::VoiceView& v : device->playingVoices())
      if (v.clip == clip) g += v.gain;
    return g;
  }
  // Play calls since the last ClearPlays.
  std::vector<engine::PlayRecord> Plays() const {
    const std::vector<engine::PlayRecord> all = device->plays();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(playMark, all.size())), all.end()};
  }
  void ClearPlays() { playMark = device->plays().size(); }
  int VoicesPlaying(const std::string& clip) const {
    int n = 0;
    for (const engine::VoiceView& v : device->playingVoices()) n += v.clip == clip ? 1 : 0;
    return n;
  }
};

}  // namespace game::test
