/*
 * Builds bank clip names and the engine firing rate.
 */
#include "game/content/sound_synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

std::string BankClipName(const std::string& base, float value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof(buf), std::isfinite(value) ? value : 0.0f);
  return base + kClipNameSeparator + std::string(buf, r.ptr);
}

float FiringFrequency(float rpm, int cylinders) {
  // At 3000 rpm, 4 cylinders give 50 * 4 * 0.5 = 100 Hz.
  return rpm / 60.0f * static_cast<float>(cylinders) * 0.5f;
}

}  // namespace game
