#pragma once
// The car's sounds, made in code at start-up: engine voice loops at reference rpm values,
// tyre squeal, surface rumbles, impacts, crashes and scrapes. Each is mono PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

inline constexpr int kSynthSampleRate = 44100;
// Joins a bank clip's name to the value it was made at ("engine_3000"); the crossfading
// banks read that value back from the name.
inline constexpr char kClipNameSeparator = '_';

// Mono PCM made in code.
struct SynthSound {
  std::string name;
  int sampleRate = kSynthSampleRate;
  std::vector<float> samples;  // -1..1
  bool loop = false;           // the last sample runs on seamlessly into the first

  double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// "<base>_<value>" with the shortest decimal form of value, whatever the locale.
std::string BankClipName(const std::string& base, float value);

// Hz of the firing pulses of a four-stroke engine: rpm / 60 revolutions, half the cylinders each.
float FiringFrequency(float rpm, int cylinders);

// An engine held at one rpm: firing-order harmonics shaped by the exhaust and the intake,
// combustion noise pulsing with the firings, slight cycle-to-cycle unevenness. Always a
// whole number of engine cycles, so it loops without a seam; its strongest tone is the
// firing frequency.
struct EngineVoiceSpec {
  float rpm = 3000.0f;   // clamped to 300..12000
  int cylinders = 4;     // 1..12
  float seconds = 1.0f;  // about; rounded to whole engine cycles
  float load = 1.0f;     // 0..1, more intake roar and rasp under load
  std::uint64_t seed = 1;
  int sampleRate = kSynthSampleRate;
};
SynthSound SynthesizeEngineLoop(const EngineVoiceSpec& params);

// A tyre sliding: a wavering tone in the squeal band over a hiss; more tone as slip grows.
struct SquealSpec {
  float slip = 0.8f;  // 0..1, the sine of the slip angle the clip stands for
  float seconds = 1.5f;
  std::uint64_t seed = 2;
  int sampleRate = kSynthSampleRate;
};
SynthSound SynthesizeTyreSqueal(const SquealSpec& params);

enum class SurfaceKind { Tarmac, Gravel, Grass };

// Rolling over a surface at one speed: road roar, gravel crunch or grass swish.
struct RumbleSpec {
  SurfaceKind surface = SurfaceKind::Tarmac;
  float speed = 20.0f;  // m/s, 0..80
  float seconds = 2.0f;
  std::uint64_t seed = 3;
  int sampleRate = kSynthSampleRate;
};
SynthSound SynthesizeSurfaceRumble(const RumbleSpec& params);

enum class ImpactKind { Light, Heavy, CrashMetal, CrashPlastic };

// One-shot hits: a light knock, a heavy thump with ringing panels, or a long crash.
struct ImpactSpec {
  ImpactKind kind = ImpactKind::Light;
  std::uint64_t seed = 4;
  int sampleRate = kSynthSampleRate;
};
SynthSound SynthesizeImpact(const ImpactSpec& params);

enum class ScrapeKind { Metal, Concrete };

// A loop of the body grinding along a wall or rail.
struct ScrapeSpec {
  ScrapeKind kind = ScrapeKind::Metal;
  float seconds = 1.5f;
  std::uint64_t seed = 5;
  int sampleRate = kSynthSampleRate;
};
SynthSound SynthesizeScrape(const ScrapeSpec& params);

}  // namespace game
