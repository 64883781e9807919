#pragma once
// CollisionSounds: on a car, an impact sound when a contact begins, a louder crash layer for
// hard hits, and a looping scrape while the car keeps touching something, faded out after the
// contact ends. It plays through two audio sources it adds to its object.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"
#include "engine/math/types.h"
#include "engine/physics/contact.h"
#include "game/vehicle/car_sound_rules.h"

namespace engine {
class AudioClip;
class AudioSource;
class RigidBody;
}  // namespace engine

namespace game {

class CollisionSounds : public engine::Component, public CarSoundLevel {
  CS_COMPONENT(CollisionSounds)

 public:
  using ClipList = std::vector<engine::Ref<engine::AudioClip>>;

  // Any contact begin this soon after the last impact is ignored.
  static constexpr double kImpactGuard = 0.2;  // s

  // --- Settings (scene values; empty lists and no scrape clip play nothing) ---
  ClipList lightImpactClips, heavyImpactClips;
  ClipList crashClipsA, crashClipsB;  // A when altClipSet, else B
  engine::Ref<engine::AudioClip> scrapeClipA, scrapeClipB;
  float lightImpactVolume = 1.0f;
  float scrapeVolume = 1.0f;
  float heavyImpactVolume = 1.0f;
  float lightImpactSpeed = 1.0f;  // m/s: light below, heavy at or above
  float heavyImpactSpeed = 2.0f;  // m/s of full heavy volume; the crash layer plays above it
  float crashSpeedRange = 3.0f;   // m/s over which the crash grows; body speed of full scrape
  float scrapeFadeRate = 1.0f;    // scrape volume lost per second after the contact ends
  bool altClipSet = false;
  float volume = 1.0f;  // master volume; set it through SetVolume so the sources follow
  std::uint64_t randomSeed = 1;  // of the clip draws, applied at start

  // --- Run-time state ---
  engine::Ref<engine::RigidBody> body;
  engine::ContactInfo lastContact;  // the last contact that began
  float impulseSize = 0.0f, relativeSpeed = 0.0f;
  engine::Ref<engine::AudioSource> oneShotSource, loopSource;
  bool touching = false;
  bool stayedThisStep = false;
  double lastImpactTime = 0.0;
  float scrapeSpeed = 0.0f, scrapeLevel = 0.0f;
  engine::Random random{1};

  float Volume() const { return volume; }
  void SetVolume(float v);  // both sources take it at once
  void SetCarSoundVolume(float v) override { SetVolume(v); }
  float CarSoundVolume() const override { return volume; }

  // Clip index, or -1 for an empty list. Index -1 is drawn too and counts as 0.
  int PickRandom(const ClipList& clips);
  static int PickByLevel(const ClipList& clips, float level);

  void Start() override;
  void FixedUpdate() override;  // the scrape fade; runs before the step's contact calls
  void OnContactBegin(const engine::ContactInfo& c) override;
  void OnContactStay(const engine::ContactInfo& c) override;
  void OnContactEnd(const engine::ContactInfo& c) override;
  void RemapRefs(engine::RefRemapper& r) override;

  // The contact rules at physics time `now`, for a given impact or body speed.
  void Impact(float speed, double now);
  void Scrape(float bodySpeed);
  void FadeScrape(float dt);

 private:
  const ClipList& CrashClips() const { return altClipSet ? crashClipsA : crashClipsB; }
  engine::Ref<engine::AudioClip> ScrapeClip() const { return altClipSet ? scrapeClipA : scrapeClipB; }
};

}  // namespace game
