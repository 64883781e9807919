/*
 * Converts synthesised sounds into engine audio clips, bank by bank, and gathers them in one
 * shared set that owns them. Clip order follows sound order, so an index into a sound bank also
 * fits its clip bank.
 */
#include "game/content/car_sound_clips.h"

namespace game {

namespace {

CarSoundClips::Bank MakeBank(const std::vector<SynthSound>& sounds) {
  CarSoundClips::Bank bank;
  for (const SynthSound& s : sounds) bank.push_back(MakeAudioClip(s));
  return bank;
}

}  // namespace

std::unique_ptr<engine::AudioClip> MakeAudioClip(const SynthSound& sound) {
  return engine::AudioClip::FromSamples(sound.name, sound.samples, 1, sound.sampleRate);
}

// The bank keeps ownership and the result only refers to its clips, in the same order; an empty
// bank gives an empty list.
std::vector<engine::Ref<engine::AudioClip>> CarSoundClips::Refs(const Bank& bank) {
  std::vector<engine::Ref<engine::AudioClip>> refs;
  for (const auto& c : bank) refs.emplace_back(c.get());
  return refs;
}

std::shared_ptr<const CarSoundClips> MakeCarSoundClips(const CarSoundSet& set) {
  // Filled while still mutable, then returned as pointer to const, so holders share one set they
  // cannot alter through it.
  auto clips = std::make_shared<CarSoundClips>();
  clips->engineLoops = MakeBank(set.engineLoops);
  clips->tyreSqueals = MakeBank(set.tyreSqueals);
  clips->tarmac = MakeBank(set.tarmac);
  clips->gravel = MakeBank(set.gravel);
  clips->grass = MakeBank(set.grass);
  clips->lightImpacts = MakeBank(set.lightImpacts);
  clips->heavyImpacts = MakeBank(set.heavyImpacts);
  clips->crashA = MakeBank(set.crashA);
  clips->crashB = MakeBank(set.crashB);
  clips->scrapeA = MakeAudioClip(set.scrapeA);
  clips->scrapeB = MakeAudioClip(set.scrapeB);
  return clips;
}

}  // namespace game
