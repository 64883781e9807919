/*
 * Copies slip and ground loads from the suspension into the sound components on each physics step.
 * Start fills in missing references and swaps the tyre sound before the first Feed relies on it.
 */
#include "game/vehicle/car_sound_feed.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "game/vehicle/crossfade_sound_bank.h"
#include "game/vehicle/vehicle_physics.h"
#include "game/vehicle/wheel_suspension.h"

namespace game {

void CarSoundFeed::Start() {
  if (!wheels) wheels = gameObject().GetComponent<WheelSuspension>();
  if (!core) core = gameObject().GetComponent<VehiclePhysics>();
  ReplaceTyreSound();
}

// Runs its swap once, since a set skidSound ends it early. The settings are copied before the old
// sound and its sources are destroyed.
void CarSoundFeed::ReplaceTyreSound() {
  CrossfadeSound* tyre = tyreSound.Get();
  if (!tyre || skidSound) return;
  auto* skid = tyre->gameObject().AddComponent<WheelSkidSound>();
  skid->CopySettingsFrom(*tyre);
  for (auto& s : tyre->sources)
    if (s) engine().Destroy(s.Get());
  engine().Destroy(tyre);
  skidSound = skid;
}

void CarSoundFeed::Feed() {
  const WheelSuspension* w = wheels.Get();
  if (!w) return;
  if (WheelSkidSound* skid = skidSound.Get()) {
    skid->wheelInputs.assign(w->soundPairs.begin(), w->soundPairs.end());
  } else if (CrossfadeSound* tyre = tyreSound.Get()) {
    const VehiclePhysics* car = core.Get();
    // Sideways slip regardless of direction: 30 or -30 degrees both give 0.5.
    tyre->value = car ? std::fabs(std::sin(car->slipAngle * engine::kDeg2Rad)) : 0.0f;
    // The factor is 1/16, so this is the square of a quarter of the sum: a slipSum.x of 2 gives
    // 0.25.
    tyre->load = w->slipSum.x * w->slipSum.x * 0.0625f;
  }
  if (CrossfadeSound* a = surfaceSoundA.Get()) a->load = w->surfaceSoundLoads.x;
  if (CrossfadeSound* b = surfaceSoundB.Get()) b->load = w->surfaceSoundLoads.y;
}

void CarSoundFeed::RemapRefs(engine::RefRemapper& r) {
  r(wheels);
  r(core);
  r(tyreSound);
  r(surfaceSoundA);
  r(surfaceSoundB);
  r(skidSound);
}

}  // namespace game
