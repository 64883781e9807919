/*
 * Synthesises the car's whole set of sounds from one seed. Loops get one entry per value in their
 * engine speed, slip or road speed table, in table order, while impacts get numbered variants. A
 * shared set is built on first request and reused after that.
 */
#include "game/content/car_sound_set.h"

#include <string>

namespace game {

namespace {

// Takes the sound by value, so the suffix goes on its own copy; the index tells variants of one
// kind apart by name.
SynthSound Numbered(SynthSound s, int index) {
  s.name += kClipNameSeparator + std::to_string(index);
  return s;
}

}  // namespace

CarSoundSet SynthesizeCarSoundSet(std::uint64_t seed) {
  CarSoundSet set;
  for (float rpm : kEngineVoiceRpm) set.engineLoops.push_back(SynthesizeEngineLoop({.rpm = rpm, .seed = seed}));
  for (float slip : kSquealSlip) set.tyreSqueals.push_back(SynthesizeTyreSqueal({.slip = slip, .seed = seed}));
  for (float v : kRumbleSpeeds) {
    set.tarmac.push_back(SynthesizeSurfaceRumble({.surface = SurfaceKind::Tarmac, .speed = v, .seed = seed}));
    set.gravel.push_back(SynthesizeSurfaceRumble({.surface = SurfaceKind::Gravel, .speed = v, .seed = seed}));
    set.grass.push_back(SynthesizeSurfaceRumble({.surface = SurfaceKind::Grass, .speed = v, .seed = seed}));
  }
  // Each variant shifts the seed by its index: seed 1 gives light impacts seeds 1, 2 and 3, with
  // name suffixes 0, 1 and 2.
  for (int i = 0; i < 3; ++i)
    set.lightImpacts.push_back(Numbered(SynthesizeImpact({.kind = ImpactKind::Light, .seed = seed + i}), i));
  for (int i = 0; i < 2; ++i) {
    set.heavyImpacts.push_back(Numbered(SynthesizeImpact({.kind = ImpactKind::Heavy, .seed = seed + i}), i));
    set.crashA.push_back(Numbered(SynthesizeImpact({.kind = ImpactKind::CrashMetal, .seed = seed + i}), i));
    set.crashB.push_back(Numbered(SynthesizeImpact({.kind = ImpactKind::CrashPlastic, .seed = seed + i}), i));
  }
  set.scrapeA = SynthesizeScrape({.kind = ScrapeKind::Metal, .seed = seed});
  set.scrapeB = SynthesizeScrape({.kind = ScrapeKind::Concrete, .seed = seed});
  return set;
}

const CarSoundSet& SharedCarSoundSet() {
  // A local static is initialised once, even when threads race to the first call, and that call
  // bears the cost of the synthesis.
  static const CarSoundSet set = SynthesizeCarSoundSet(1);
  return set;
}

}  // namespace game
