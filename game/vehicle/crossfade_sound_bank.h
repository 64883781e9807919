#pragma once
// Crossfading banks of looping clips, each recorded at one value of an input (speed, slip, rpm):
// CrossfadeSound for the surface and tyre noises of one input, WheelSkidSound for the tyre
// skids of four wheels summed into one set of sources.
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

// Reference values from clip names ("skid_0.4" -> 0.4), split at the separator texts.
std::vector<float> ReferencesFromClipNames(const std::vector<engine::Ref<engine::AudioClip>>& clips);

// One looping bank crossfaded by a value, its joint volume from a 2x2 table over value and load.
class CrossfadeSound : public engine::Component, public CarSoundLevel {
  CS_COMPONENT(CrossfadeSound)

 public:
  // --- Settings (scene values) ---
  std::vector<engine::Ref<engine::AudioClip>> clips;
  std::vector<float> referenceValues;  // per clip; read from the clip names when empty at start
  std::vector<Vector2> pitchRanges;    // when not empty, entry 0 is the (low, high) pitch of all clips
  bool varyPitch = false;
  bool oneShot = false;
  bool muteOutsideRange = false;
  float minValue = 0.0f, maxValue = 1.0f;  // the input range mapped to 0..1
  float masterVolume = 1.0f;
  float defaultLoadRate = 0.0f;  // an editing aid; nothing reads it at run time
  float loadRiseRate = 0.0f, loadFallRate = 0.0f;  // per second; 0 in either: no smoothing
  Vector4 volumeTable{1.0f, 1.0f, 1.0f, 1.0f};     // (v0 l0, v1 l0, v0 l1, v1 l1)

  // --- Run-time state ---
  engine::Ref<VehiclePhysics> coreLink;
  engine::Ref<engine::RigidBody> bodyLink;
  std::vector<engine::Ref<engine::AudioSource>> sources;
  float value = 0.0f, load = 0.0f, previousValue = 0.0f;
  bool triggerLatched = false;
  double blockedUntil = 0.0;  // game clock
  std::vector<float> weights, pitches;  // last per-clip values
  float gain = 0.0f;                    // last table gain

  void Start() override;
  void Update() override;
  void RemapRefs(engine::RefRemapper& r) override;

  void SetCarSoundVolume(float v) override { masterVolume = v; }
  float CarSoundVolume() const override { return masterVolume; }

  // One frame at game time `now` with frame time dt (Update's body).
  void Step(double now, float dt);
};

// The four-wheel tyre skid: each wheel's (slip, load) crossfades the bank, and the sources play
// the average over the wheels.
class WheelSkidSound : public engine::Component, public CarSoundLevel {
  CS_COMPONENT(WheelSkidSound)

 public:
  std::vector<engine::Ref<engine::AudioClip>> clips;
  std::vector<float> referenceValues;  // read from the clip names when empty at start
  std::vector<engine::Ref<engine::AudioSource>> sources;
  bool muteOutsideRange = false;
  float minValue = 0.0f, maxValue = 1.0f;
  float masterVolume = 1.0f;
  Vector4 volumeTable{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<Vector2> wheelInputs;  // per wheel (|sin slip angle|, skid intensity), written each step
  std::vector<float> levels;         // last per-clip level before the master volume

  void Start() override;
  void Update() override { Step(); }
  void RemapRefs(engine::RefRemapper& r) override;

  void SetCarSoundVolume(float v) override { masterVolume = v; }
  float CarSoundVolume() const override { return masterVolume; }

  void Step();
  // Takes over a tyre CrossfadeSound's bank and settings (not its sources).
  void CopySettingsFrom(const CrossfadeSound& tyre);
};

}  // namespace game
