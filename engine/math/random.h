#pragma once
// A seedable random source with a fixed algorithm (xoshiro128**, seeded through splitmix64),
// so that a seed gives the same sequence on every machine. Draws happen in call order.
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

// Random numbers for game code. Not for cryptography.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);  // restarts the sequence

  std::uint32_t NextUInt();  // 32 raw bits
  float Value();             // in [0, 1], both ends possible: k / (2^24 - 1)
  float Range(float a, float b);  // between a and b, both ends possible; a == b gives a
  int Range(int a, int b);        // in [a, b), uniform; b <= a gives a without drawing
  Vector2 InsideUnitCircle();     // uniform over the disc of radius 1 (edge included)
  Vector3 InsideUnitSphere();     // uniform over the ball of radius 1 (surface included)
  Vector3 OnUnitSphere();         // uniform over the sphere's surface, length 1

 private:
  std::uint32_t s_[4] = {};
};

}  // namespace engine
