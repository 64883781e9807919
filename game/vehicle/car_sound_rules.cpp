/*
 * Turns the inputs of the car sounds into volumes and reads settings out of names. The curve,
 * weight and table functions work on plain numbers, while the two name functions take their tags
 * from the text table or their separators from the caller. CrossfadeWeightsInto refills the
 * caller's vector, so a bank can reuse one buffer step after step.
 */
#include "game/vehicle/car_sound_rules.h"

#include <charconv>
#include <cmath>

#include "engine/math/mathf.h"
#include "game/core/text_table.h"

namespace game {

float CurveLookup(std::span<const Vector2> points, float x) {
  if (points.empty()) return -1.0f;
  if (!(x > points.front().x)) return points.front().y;  // NaN reads as below
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2& a = points[i - 1];
    const Vector2& b = points[i];
    // With two points at the same x, an exact hit gives the first one's y and anything beyond
    // starts from the second, so a curve can hold a step.
    if (x == b.x) return b.y;
    if (x < b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return points.back().y;
}

void CrossfadeWeightsInto(std::span<const float> r, float x, std::vector<float>& out) {
  const size_t n = r.size();
  out.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    // References 1000, 2000, 3000 at x = 1750 give 0.25, 0.75 and 0: the third clip's raw weight
    // is -0.25, which the clamp removes.
    if (x < r[i])
      out[i] = i == 0 ? 1.0f : engine::Clamp01((x - r[i - 1]) / (r[i] - r[i - 1]));
    else
      out[i] = i + 1 == n ? 1.0f : engine::Clamp01((x - r[i + 1]) / (r[i] - r[i + 1]));
  }
}

std::vector<float> CrossfadeWeights(std::span<const float> references, float x) {
  std::vector<float> out;
  CrossfadeWeightsInto(references, x, out);
  return out;
}

float TableGain(const Vector4& t, float d, float l) {
  return engine::Lerp(engine::Lerp(t.x, t.y, d), engine::Lerp(t.z, t.w, d), l);
}

float NormaliseInRange(float x, float lo, float hi) {
  if (hi == lo) return x >= hi ? 1.0f : 0.0f;
  return (x - lo) / (hi - lo);
}

float ReferenceFromClipName(std::string_view name, std::string_view separators) {
  const size_t cut = separators.empty() ? std::string_view::npos : name.find_last_of(separators);
  const std::string_view piece = cut == std::string_view::npos ? name : name.substr(cut + 1);
  float value = 0.0f;
  const char* end = piece.data() + piece.size();
  const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
  // Trailing text makes the whole piece invalid, and the finite test is needed because from_chars
  // also accepts "inf" and "nan".
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0.0f;
  return value;
}

SoundNameLink LinkFromName(std::string_view name) {
  auto contains = [&](int id) {
    const std::string tag = TextTable::Text(id);
    // An empty tag would be found in every name, so it must count as absent.
    return !tag.empty() && name.find(tag) != std::string_view::npos;
  };
  const std::string prefix = TextTable::Text(sound_text::kCorePrefix);
  SoundNameLink link;
  link.core = (!prefix.empty() && name.starts_with(prefix)) || contains(sound_text::kCoreTagA) ||
              contains(sound_text::kCoreTagB);
  link.body = contains(sound_text::kBodyTagA) || contains(sound_text::kBodyTagB);
  return link;
}

}  // namespace game
