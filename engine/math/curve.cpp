/*
 * Stores keyframes and evaluates them as a piecewise cubic. New keys enter the vector through
 * AddKey, whether they come from a constructor, a factory or MoveKey, so times stay finite and
 * strictly rising, which the binary searches depend on. Tangents are not updated when keys change,
 * so SmoothTangents has to be called again after an edit if the slopes should follow.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  // Two finite times can still differ by more than a float holds, so the difference itself is
  // tested for infinity.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return 0.0f;
  return (b.value - a.value) / dt;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Constant(float value, float timeStart, float timeEnd) {
  return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const Keyframe a{timeStart, valueStart};
  const Keyframe b{timeEnd, valueEnd};
  // Slope gives 0 unless time rises from its first key to its second, so reversed ends are
  // swapped. Linear(1, 5, 0, 3) uses (5 - 3) / (1 - 0) = 2. With equal times the slope is 0 and
  // AddKey drops the second key.
  const float s = timeStart < timeEnd ? Slope(a, b) : Slope(b, a);
  return AnimationCurve{{timeStart, valueStart, s, s}, {timeEnd, valueEnd, s, s}};
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // NaN fails both range tests below and would make upper_bound return end(), which must not be
  // dereferenced.
  if (std::isnan(t)) return keys_.front().value;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key after t; t lies strictly inside the key range, so both neighbours exist.
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                      [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  const float dt = b.time - a.time;
  // The value is held up to b.time. At exactly b.time the search has moved on to the next segment,
  // or the end test has returned b's value, so the jump falls on the key.
  if (!std::isfinite(dt) || !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
    return a.value;  // stepped segment
  }
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. Flat keys
  // (0, 0) and (2, 4) at t = 1 give s = 0.5, h01 = 0.5 and the value 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float x) { return k.time < x; });
  // Only an exactly equal time counts as a duplicate. Refusing it keeps dt above zero in Evaluate.
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();  // before insert, which may reallocate
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // The old key is removed first so that a new key with the same time is not refused as its
  // duplicate. If AddKey refuses, it has changed nothing, so index is still the right sorted place
  // to put the old key back.
  const Keyframe old = keys_[static_cast<std::size_t>(index)];
  keys_.erase(keys_.begin() + index);
  const int moved = AddKey(key);
  if (moved < 0) keys_.insert(keys_.begin() + index, old);
  return moved;
}

void AnimationCurve::SmoothTangents(int index) {
  const int n = length();
  if (index < 0 || index >= n) return;
  float slope = 0.0f;
  if (n >= 2) {
    const auto k = static_cast<std::size_t>(index);
    // At an end of the curve, the missing neighbour is replaced by the key itself, which makes the
    // slope one-sided.
    const std::size_t lo = index == 0 ? k : k - 1;
    const std::size_t hi = index == n - 1 ? k : k + 1;
    slope = Slope(keys_[lo], keys_[hi]);
  }
  keys_[static_cast<std::size_t>(index)].inTangent = slope;
  keys_[static_cast<std::size_t>(index)].outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
  // The order does not matter, because smoothing reads times and values and writes only tangents.
  for (int i = 0; i < length(); ++i) SmoothTangents(i);
}

}  // namespace engine
