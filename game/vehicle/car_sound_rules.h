#pragma once
// The rules the car sounds share: point-list curves, crossfade weights over reference values,
// the 2x2 volume table, values read from clip names, and the link to the car chosen by the
// sound object's name.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Ids of the name tags and marker names in the text table.
namespace sound_text {
inline constexpr int kCorePrefix = 530;    // a name starting with it listens to the car core
inline constexpr int kCoreTagA = 531;      // a name containing it, too
inline constexpr int kCoreTagB = 532;
inline constexpr int kBodyTagA = 533;      // a name containing it listens to the body's speed
inline constexpr int kBodyTagB = 534;
inline constexpr int kNameSeparators = 535;  // any of its characters splits a clip name
inline constexpr int kMarkerPrefix = 536;
inline constexpr int kReferenceMarker = 537;
inline constexpr int kLowMarker = 538;
inline constexpr int kHighMarker = 539;
inline constexpr int kValueMarker = 540;
}  // namespace sound_text

// Piecewise-linear lookup over points in rising x: ends held flat; -1 for an empty list.
float CurveLookup(std::span<const Vector2> points, float x);

// Per clip weight for input x over rising reference values: each clip peaks (1) at its own
// reference and fades out at its neighbours'; below the first and above the last the end
// clips stay at 1. Equal neighbouring references give 0 instead of NaN.
std::vector<float> CrossfadeWeights(std::span<const float> references, float x);
void CrossfadeWeightsInto(std::span<const float> references, float x, std::vector<float>& out);

// lerp(lerp(t0, t1, d), lerp(t2, t3, d), l) with d and l clamped to 0..1 (NaN gives 0).
float TableGain(const Vector4& table, float d, float l);

// (x - lo) / (hi - lo); for an empty range, 1 at or above it and 0 below.
float NormaliseInRange(float x, float lo, float hi);

// The value at the end of a clip name: the last piece after any separator character, read as
// a decimal number whatever the locale; 0 when that piece is not a number.
float ReferenceFromClipName(std::string_view name, std::string_view separators);

// Which partner a sound object listens to, from its name (tag texts; see sound_text).
struct SoundNameLink {
  bool core = false;  // the car core's rpm and throttle
  bool body = false;  // the rigid body's speed
};
SoundNameLink LinkFromName(std::string_view name);

// A car sound whose overall level follows the car-sound volume setting (and the fades that
// race play runs on it).
class CarSoundLevel {
 public:
  virtual ~CarSoundLevel() = default;
  virtual void SetCarSoundVolume(float volume) = 0;  // replaces the sound's overall volume
  virtual float CarSoundVolume() const = 0;
};

}  // namespace game
