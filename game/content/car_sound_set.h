#pragma once
// The full set of synthesised car sounds, with the bank names the crossfading sounds read
// their reference values from ("engine_3000", "skid_0.4", "gravel_20").
#include <array>
#include <cstdint>
#include <vector>

#include "game/content/sound_synth.h"

namespace game {

// Reference rpm of the engine voice loops, rising.
inline constexpr std::array<float, 6> kEngineVoiceRpm{1000.0f, 2000.0f, 3000.0f, 4500.0f, 6000.0f, 7500.0f};
// |sine of the slip angle| of the tyre squeal loops, rising.
inline constexpr std::array<float, 3> kSquealSlip{0.15f, 0.4f, 0.8f};
// Speeds (m/s) of the surface loops, rising.
inline constexpr std::array<float, 3> kRumbleSpeeds{5.0f, 20.0f, 40.0f};

// Every car sound, each bank in rising order of its value.
struct CarSoundSet {
  std::vector<SynthSound> engineLoops;   // kEngineVoiceRpm
  std::vector<SynthSound> tyreSqueals;   // kSquealSlip
  std::vector<SynthSound> tarmac, gravel, grass;  // kRumbleSpeeds
  std::vector<SynthSound> lightImpacts, heavyImpacts;
  std::vector<SynthSound> crashA, crashB;  // A: metal, B: plastic
  SynthSound scrapeA, scrapeB;             // A: metal, B: concrete
};

CarSoundSet SynthesizeCarSoundSet(std::uint64_t seed = 1);
// The set made with seed 1, synthesised on first use (a few tenths of a second) and kept
// for the rest of the process; it never changes, so every scene and engine may share it.
const CarSoundSet& SharedCarSoundSet();

}  // namespace game
