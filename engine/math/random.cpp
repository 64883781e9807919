/*
 * Generates random numbers from four state words that Seed fills and NextUInt advances. Every
 * other draw ends in NextUInt, so all of them share one sequence, and adding, removing or
 * reordering calls changes the results that follow.
 */
#include "engine/math/random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Advances x in place, so the two calls in Seed give different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  // Both result and t are taken from the state before it changes. The XOR steps below read words
  // already updated by earlier ones, so their order is part of the algorithm.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 reachable.
  const std::uint32_t k = NextUInt() >> 8;
  return static_cast<float>(k) / 16777215.0f;
}

float Random::Range(float a, float b) {
  const float u = Value();
  // Returns b exactly, since a + (b - a) can round to a neighbouring value.
  if (u == 1.0f) return b;
  const float r = a + (b - a) * u;
  return Clamp(r, std::min(a, b), std::max(a, b));  // rounding must not step outside
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The subtraction is done in 64 bits because b - a can overflow an int; the span itself always
  // fits 32 bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift with rejection of the short first stripe: unbiased.
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span, 4 for a span of 6, so low values 0 to 3 are redrawn. It is always
    // below span, which lets the outer test skip the division in other cases. Redraws make the
    // number of draws variable.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

Vector2 Random::InsideUnitCircle() {
  const float r = std::sqrt(Value());  // sqrt makes the area density even
  const float angle = Value() * 2.0f * kPi;
  return {r * std::cos(angle), r * std::sin(angle)};
}

Vector3 Random::OnUnitSphere() {
  // Equal slices of z cut equal areas from a sphere, so an even z with an even angle covers the
  // surface evenly.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Value() * 2.0f * kPi;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::InsideUnitSphere() {
  const Vector3 dir = OnUnitSphere();
  // Volume grows with the cube of the radius, so the cube root evens out the density: a draw of
  // 0.125 gives radius 0.5.
  return dir * std::cbrt(Value());
}

}  // namespace engine
