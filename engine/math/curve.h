#pragma once
// Keyed curves: values between keys follow a cubic Hermite spline of the keys' tangents.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time).
// The weights are kept with the key (data carries them) but evaluation does not apply them.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
};

// A curve of keys in rising time. Outside the keys it holds the end values.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; a key with a repeated or non-finite time, or a non-finite value, is dropped.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  static AnimationCurve Constant(float value = 1.0f, float timeStart = 0.0f, float timeEnd = 1.0f);
  static AnimationCurve Linear(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                               float valueEnd = 1.0f);

  // Cubic Hermite between the two keys around t; end values outside the keys; a NaN t gives
  // the first key's value; an empty curve gives 0. A non-finite tangent makes its segment a step.
  float Evaluate(float t) const;

  // Index of the new key; -1 if a key has that time or the time or value is not finite.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);  // flat tangents
  bool RemoveKey(int index);            // false when out of range
  // Replaces key index; returns its new index, or -1 if refused (the old key stays).
  int MoveKey(int index, const Keyframe& key);

  // Tangents of key k become the slope between its two neighbours (an end key: the slope to
  // its one neighbour; a lone key: 0). Weights are left alone.
  void SmoothTangents(int index);
  void SmoothAllTangents();

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // index in [0, length())
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
