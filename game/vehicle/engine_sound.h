#pragma once
// EngineSound: a car's engine from a bank of recorded loops. Each clip sounds inside its band of
// the input value with fade ramps at both ends, on a few voices, at a pitch derived from the
// value. The input comes every physics step from the car core (rpm, throttle) or from a body's
// speed, as the object's name says; otherwise others write `value` and `load`.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/vehicle/car_sound_rules.h"

namespace engine {
class AudioClip;
class AudioSource;
class RigidBody;
}  // namespace engine

namespace game {

class VehiclePhysics;

class EngineSound : public engine::Component, public CarSoundLevel {
  CS_COMPONENT(EngineSound)

 public:
  // --- Settings (scene values) ---
  std::vector<engine::Ref<engine::AudioClip>> clips;  // in rising order of their bands
  std::vector<float> referenceValues;  // per clip: value of its recorded pitch (pitchByReference)
  std::vector<Vector2> pitchRanges;    // per clip: pitch at the low and high band end (otherwise)
  std::vector<Vector2> valueBands;     // per clip: (low, high); sounds strictly inside
  std::vector<Vector2> fadePoints;     // per clip: (fade-in end, fade-out start)
  std::vector<Vector2> volumeByValue;  // (value, gain) points, rising value
  std::vector<Vector2> volumeByLoad;   // (load, gain) points, rising load
  int voiceCount = 2;
  bool remapValue = false;
  Vector2 valueRemap{1.0f, 0.0f};  // value = core rpm * x + y
  Vector2 loadRate{0.0f, 0.0f};    // x: largest load change per step, 0 = none; y unused
  bool oneShot = false;
  float masterVolume = 1.0f;
  float audibleThreshold = 0.0f;  // a voice not above this is switched off
  bool loadOfValueVolume = false;
  bool pitchByReference = false;

  // --- Run-time state ---
  engine::Ref<VehiclePhysics> coreLink;
  engine::Ref<engine::RigidBody> bodyLink;
  float value = 0.0f, previousValue = 0.0f, load = 0.0f;
  std::vector<engine::Ref<engine::AudioSource>> voices;
  std::vector<int> voiceClip;  // clip index per voice, -1 for none
  std::vector<float> voiceVolume, voicePitch;
  int lastVoice = -1;
  float valueVolume = 0.0f, loadVolume = 0.0f, volume = 0.0f;
  bool triggerLatched = false;
  double blockedUntil = 0.0;  // physics clock

  void Start() override;
  void FixedUpdate() override;
  void RemapRefs(engine::RefRemapper& r) override;

  void SetCarSoundVolume(float v) override { masterVolume = v; }
  float CarSoundVolume() const override { return masterVolume; }

  // The steps of FixedUpdate, public for tests and the tuner.
  void ReadInputs();                 // value and load from the linked partner
  void ComputeVoices(float x);       // fills the voice list for input x and the current load
  void ApplyVoices(double physicsTime);
  void ClearVoices();
  // Trapezoid over low, fade-in end, fade-out start, high; 0 outside (low, high).
  static float BandFade(float x, Vector2 band, Vector2 fade);
};

// EngineSoundTuner: shows a target's bands as marker objects under its own object and writes
// the markers' positions back into the bands every frame, so the bands can be tuned by eye.
class EngineSoundTuner : public engine::Component {
  CS_COMPONENT(EngineSoundTuner)

 public:
  engine::Ref<EngineSound> target;
  std::vector<engine::Ref<engine::GameObject>> referenceMarkers, lowMarkers, highMarkers;
  engine::Ref<engine::GameObject> valueMarker;
  float top = 0.0f;  // the last band's high end when the markers were built; x = value / top

  void Start() override { BuildMarkers(); }
  void Update() override { ReadMarkers(); }
  void RemapRefs(engine::RefRemapper& r) override;

  void BuildMarkers();  // replaces every child with fresh markers; nothing without a target
  void ReadMarkers();   // nothing without a target, markers or a positive top
};

}  // namespace game
