#pragma once
// The synthesised car sounds as engine audio clips, owned together, and a component that keeps
// them alive for as long as the scene object that carries it.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/content/car_sound_set.h"

namespace game {

std::unique_ptr<engine::AudioClip> MakeAudioClip(const SynthSound& sound);  // mono, named as the sound

// Every bank of a CarSoundSet as clips, in the same order.
struct CarSoundClips {
  using Bank = std::vector<std::unique_ptr<engine::AudioClip>>;
  Bank engineLoops, tyreSqueals, tarmac, gravel, grass;
  Bank lightImpacts, heavyImpacts, crashA, crashB;
  std::unique_ptr<engine::AudioClip> scrapeA, scrapeB;

  static std::vector<engine::Ref<engine::AudioClip>> Refs(const Bank& bank);
};

std::shared_ptr<const CarSoundClips> MakeCarSoundClips(const CarSoundSet& set = SharedCarSoundSet());

// Holds a clip set on a scene object; sources playing its clips fall silent once it is gone.
// Copies share the same clips.
class CarSoundClipStore : public engine::Component {
  CS_COMPONENT(CarSoundClipStore)

 public:
  std::shared_ptr<const CarSoundClips> clips;
};

}  // namespace game
