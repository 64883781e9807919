#pragma once
// SimpleEngineSound: one engine loop whose pitch follows the engine speed and whose volume
// follows the engine speed and the throttle, every frame. The plain alternative to EngineSound.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/vehicle/car_sound_rules.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class VehiclePhysics;

class SimpleEngineSound : public engine::Component, public CarSoundLevel {
  CS_COMPONENT(SimpleEngineSound)

 public:
  engine::Ref<VehiclePhysics> vehicle;  // none: the one among the object's ancestors
  engine::Ref<engine::AudioClip> clip;
  float pitchDivisor = 0.0f;            // must be set: 0 switches the component off at start
  Vector2 volumeBySpeed{1.0f, 1.0f};    // volume factor at zero (x) and full (y) engine speed
  Vector2 volumeByThrottle{1.0f, 1.0f};  // at zero (x) and full (y) throttle
  float masterVolume = 1.0f;
  engine::Ref<engine::AudioSource> source;
  float pitch = 0.0f, level = 0.0f;  // last values set

  void Start() override;
  void Update() override;
  void RemapRefs(engine::RefRemapper& r) override;

  void SetCarSoundVolume(float v) override { masterVolume = v; }
  float CarSoundVolume() const override { return masterVolume; }

  // Pitch and level for an engine state (f = engineSpeed / top engine speed).
  struct Output {
    float pitch = 0.0f, level = 0.0f;
  };
  Output Evaluate(float engineSpeed, float topEngineSpeed, float engineRpm, float throttle) const;
};

}  // namespace game
