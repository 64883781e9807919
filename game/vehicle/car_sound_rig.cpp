#include "game/vehicle/car_sound_rig.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/text_table.h"
#include "game/vehicle/car_sound_feed.h"
#include "game/vehicle/collision_sounds.h"
#include "game/vehicle/crossfade_sound_bank.h"
#include "game/vehicle/engine_sound.h"

namespace game {

namespace {

// Bands that reach to the neighbours' references with triangle fades, so two neighbouring
// voices always sum to full; the lowest holds down to 0 rpm, the highest up to twice its value.
void SetEngineBands(EngineSound& e) {
  const std::vector<float> refs = ReferencesFromClipNames(e.clips);
  const size_t n = refs.size();
  e.referenceValues = refs;
  e.valueBands.clear();
  e.fadePoints.clear();
  for (size_t i = 0; i < n; ++i) {
    const float low = i == 0 ? 0.0f : refs[i - 1];
    const float high = i + 1 == n ? 2.0f * refs[i] : refs[i + 1];
    e.valueBands.emplace_back(low, high);
    e.fadePoints.emplace_back(i == 0 ? low + 1.0f : refs[i], i + 1 == n ? high - 1.0f : refs[i]);
  }
  e.volumeByValue = {{0.0f, 0.5f}};
  if (n > 0) {
    e.volumeByValue.emplace_back(refs.front(), 0.6f);
    e.volumeByValue.emplace_back(refs.back(), 1.0f);
  }
  e.volumeByLoad = {{0.0f, 0.45f}, {1.0f, 1.0f}};
}

// A bank that hears the body's speed; volumeTable as CrossfadeSound's.
CrossfadeSound* AddRolling(engine::GameObject& car, const std::string& name, const ClipRefs& clips,
                           const Vector4& volumeTable) {
  if (clips.empty()) return nullptr;
  engine::GameObject* o = car.engine().CreateObject(name + " " + TextTable::Text(sound_text::kBodyTagA), &car);
  auto* s = o->AddComponent<CrossfadeSound>();
  s->clips = clips;
  s->minValue = 0.0f;
  s->maxValue = 40.0f;  // m/s of the loudest roll
  s->volumeTable = volumeTable;
  s->varyPitch = true;
  return s;
}

}  // namespace

CarSoundRig AddCarSounds(engine::GameObject& car, const CarSoundRigClips& clips) {
  engine::Engine& eng = car.engine();
  CarSoundRig rig;

  auto* engineSound = eng.CreateObject(TextTable::Text(sound_text::kCorePrefix), &car)->AddComponent<EngineSound>();
  engineSound->clips = clips.engineLoops;
  engineSound->pitchByReference = true;
  engineSound->loadRate = {0.1f, 0.0f};  // a throttle stab takes a fifth of a second to sound
  engineSound->masterVolume = 0.8f;
  SetEngineBands(*engineSound);
  rig.engineSound = engineSound;

  if (!clips.tyreSqueals.empty()) {
    auto* tyres = eng.CreateObject("Tyres", &car)->AddComponent<CrossfadeSound>();
    tyres->clips = clips.tyreSqueals;
    tyres->volumeTable = {0.0f, 0.0f, 0.15f, 1.0f};  // value: |sin slip|, load: skid intensity
    tyres->masterVolume = 0.7f;
    rig.tyres = tyres;
  }
  // Surfaces are silent with no wheel on their ground; the road noise has no load at all.
  rig.surfaceA = AddRolling(car, "Surface A", clips.surfaceA, {0.0f, 0.0f, 0.25f, 1.0f});
  rig.surfaceB = AddRolling(car, "Surface B", clips.surfaceB, {0.0f, 0.0f, 0.25f, 1.0f});
  rig.roadNoise = AddRolling(car, "Road", clips.roadNoise, {0.0f, 0.35f, 0.0f, 0.35f});

  auto* collisions = car.AddComponent<CollisionSounds>();
  collisions->lightImpactClips = clips.lightImpacts;
  collisions->heavyImpactClips = clips.heavyImpacts;
  collisions->crashClipsA = clips.crashA;
  collisions->crashClipsB = clips.crashB;
  collisions->scrapeClipA = clips.scrapeA;
  collisions->scrapeClipB = clips.scrapeB;
  collisions->lightImpactSpeed = 2.0f;  // m/s: a car is heavier than a crate
  collisions->heavyImpactSpeed = 8.0f;
  collisions->crashSpeedRange = 10.0f;
  rig.collisions = collisions;

  auto* feed = car.AddComponent<CarSoundFeed>();
  feed->tyreSound = rig.tyres;
  feed->surfaceSoundA = rig.surfaceA;
  feed->surfaceSoundB = rig.surfaceB;
  rig.feed = feed;
  return rig;
}

}  // namespace game
