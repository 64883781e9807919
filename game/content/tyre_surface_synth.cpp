// Loops of tyres on the ground: the squeal of a sliding tyre and the rolling noise of three
// surfaces. Every part is periodic over the clip (whole cycles, looping noise, wrapped bursts).
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/content/internal/synth_dsp.h"
#include "game/content/sound_synth.h"

namespace game {

namespace {

using synth::Biquad;
using synth::kTwoPi;

int LoopLength(float seconds, int sampleRate) {
  return std::max(1, static_cast<int>(std::lround(std::clamp(seconds, 0.1f, 10.0f) * sampleRate)));
}

// A tone whose pitch wanders by `wander` (fraction of hz) along `curve`, and still closes the
// loop: the wander's phase is the running sum of a zero-mean looping curve.
std::vector<float> WanderingTone(int n, int sr, double hz, double wander, const std::vector<float>& curve) {
  double mean = 0.0;
  for (float c : curve) mean += c;
  mean /= std::max<size_t>(curve.size(), 1);
  const int cycles = synth::CyclesInLoop(hz, n, sr);
  const double exactHz = static_cast<double>(cycles) * sr / n;
  std::vector<float> out(static_cast<size_t>(n));
  double drift = 0.0;  // cycles gained or lost so far
  for (int i = 0; i < n; ++i) {
    const double phase = static_cast<double>(cycles) * i / n + drift;
    out[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * phase));
    drift += wander * exactHz * (curve[static_cast<size_t>(i)] - mean) / sr;
  }
  return out;
}

// Short decaying noise bursts scattered over the loop (wrapping at its end).
std::vector<float> Bursts(int n, int sr, int count, float minMs, float maxMs, engine::Random& rng) {
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  for (int b = 0; b < count; ++b) {
    const int start = rng.Range(0, n);
    const int len = std::max(2, static_cast<int>(rng.Range(minMs, maxMs) * 0.001f * sr));
    float amp = rng.Value();
    amp *= amp;
    if (rng.Value() < 0.08f) amp *= 2.5f;  // the odd larger stone or clump
    std::vector<float> burst = synth::WhiteNoise(len, rng);
    synth::Decay(burst, len / 3.0);
    synth::AddAt(out, burst, start, amp, true);
  }
  return out;
}

// Multiplies x by 1 + depth * (a smooth looping curve with `perSecond` knots per second).
void Wobble(std::vector<float>& x, int sr, float perSecond, float depth, engine::Random& rng) {
  const int n = static_cast<int>(x.size());
  const int points = std::max(1, static_cast<int>(std::lround(perSecond * n / static_cast<float>(sr))));
  const std::vector<float> c = synth::SmoothLoopCurve(n, points, rng);
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] *= std::max(0.0f, 1.0f + depth * c[static_cast<size_t>(i)]);
}

std::vector<float> Layer(int n, engine::Random& rng, Biquad filter, float rms) {
  std::vector<float> x = synth::FilteredLoopNoise(n, rng, filter);
  synth::ScaleToRms(x, rms);
  return x;
}

}  // namespace

SynthSound SynthesizeTyreSqueal(const SquealSpec& params) {
  const int sr = std::clamp(params.sampleRate, 8000, 192000);
  const int n = LoopLength(params.seconds, sr);
  const float slip = std::clamp(std::isfinite(params.slip) ? params.slip : 0.0f, 0.0f, 1.0f);
  engine::Random rng(params.seed * 104729u + static_cast<std::uint64_t>(slip * 1000.0f));
  const float secs = static_cast<float>(n) / sr;

  // The squeal: a fundamental in the 600-1100 Hz band with a few partials, its pitch
  // wandering a few per cent and its level chattering as the rubber sticks and slips.
  const double f0 = 620.0 + 420.0 * slip + rng.Range(-20.0f, 20.0f);
  const std::vector<float> wander = synth::SmoothLoopCurve(n, std::max(2, static_cast<int>(secs * 6.0f)), rng);
  struct Partial {
    double ratio, amp;
  };
  const Partial partials[] = {{1.0, 1.0}, {2.0, 0.22 + 0.2 * slip}, {1.47, 0.12}, {3.02, 0.08 * slip}};
  std::vector<float> tone(static_cast<size_t>(n), 0.0f);
  for (const Partial& p : partials) {
    if (p.amp <= 0.0) continue;
    const std::vector<float> t = WanderingTone(n, sr, f0 * p.ratio, 0.035, wander);
    synth::Mix(tone, t, static_cast<float>(p.amp));
  }
  const int flutterCycles = synth::CyclesInLoop(30.0 + 20.0 * slip, n, sr);
  const std::vector<float> chatter = synth::SmoothLoopCurve(n, std::max(2, static_cast<int>(secs * 25.0f)), rng);
  for (int i = 0; i < n; ++i) {
    const float flutter = 1.0f + 0.25f * static_cast<float>(std::sin(kTwoPi * flutterCycles * i / n));
    const float am = std::clamp(0.75f + 0.45f * chatter[static_cast<size_t>(i)], 0.15f, 1.3f);
    tone[static_cast<size_t>(i)] *= flutter * am;
  }
  const float toneRms = synth::Rms(tone) * (0.3f + 0.7f * slip);
  synth::ScaleToRms(tone, toneRms);

  // Rubber hiss and the low scrub of the tread, stronger at small slip.
  std::vector<float> out = tone;
  synth::Mix(out, Layer(n, rng, Biquad::BandPass(sr, 3000.0, 0.6), synth::Rms(tone) * (0.55f - 0.35f * slip) + 0.02f), 1.0f);
  synth::Mix(out, Layer(n, rng, Biquad::BandPass(sr, 400.0, 0.8), synth::Rms(tone) * 0.2f + 0.01f), 1.0f);
  synth::ScaleToPeak(out, 0.8f);

  SynthSound s;
  s.name = BankClipName("skid", slip);
  s.sampleRate = sr;
  s.samples = std::move(out);
  s.loop = true;
  return s;
}

SynthSound SynthesizeSurfaceRumble(const RumbleSpec& params) {
  const int sr = std::clamp(params.sampleRate, 8000, 192000);
  const int n = LoopLength(params.seconds, sr);
  const float speed = std::clamp(std::isfinite(params.speed) ? params.speed : 0.0f, 0.0f, 80.0f);
  const float sn = std::clamp(speed / 40.0f, 0.0f, 1.0f);
  const float secs = static_cast<float>(n) / sr;
  engine::Random rng(params.seed * 15485863u + static_cast<std::uint64_t>(params.surface) * 977u +
                     static_cast<std::uint64_t>(speed * 10.0f));
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  const char* base = "tarmac";

  switch (params.surface) {
    case SurfaceKind::Tarmac: {
      // Low rumble of the road texture, a roar that brightens with speed, a little hiss and
      // the hum of the tread blocks meeting the road.
      synth::Mix(out, Layer(n, rng, Biquad::LowPass(sr, 55.0 + 40.0 * sn, 0.7), 1.0f), 1.0f);
      synth::Mix(out, Layer(n, rng, Biquad::BandPass(sr, 220.0 + 500.0 * sn, 0.6), 0.45f + 0.35f * sn), 1.0f);
      synth::Mix(out, Layer(n, rng, Biquad::HighPass(sr, 2500.0, 0.7), 0.05f + 0.12f * sn), 1.0f);
      const std::vector<float> wander = synth::SmoothLoopCurve(n, std::max(2, static_cast<int>(secs * 3.0f)), rng);
      std::vector<float> hum = WanderingTone(n, sr, std::clamp(speed / 0.03, 60.0, 2000.0), 0.02, wander);
      synth::ScaleToRms(hum, 0.06f);
      synth::Mix(out, hum, 1.0f);
      Wobble(out, sr, 2.0f, 0.1f, rng);
      break;
    }
    case SurfaceKind::Gravel: {
      // Stones crunching under the tread: many small bursts, more of them with speed.
      base = "gravel";
      synth::Mix(out, Layer(n, rng, Biquad::LowPass(sr, 90.0, 0.7), 0.8f), 1.0f);
      std::vector<float> crunch =
          Bursts(n, sr, static_cast<int>(secs * (150.0f + 40.0f * speed)), 2.0f, 9.0f, rng);
      synth::FilterLoop(crunch, Biquad::BandPass(sr, 1400.0 + 1200.0 * sn, 0.6));
      synth::ScaleToRms(crunch, 0.9f);
      synth::Mix(out, crunch, 1.0f);
      synth::Mix(out, Layer(n, rng, Biquad::BandPass(sr, 4000.0, 0.7), 0.15f), 1.0f);
      break;
    }
    case SurfaceKind::Grass: {
      // Soft thumps of the uneven ground, a swish of blades and the odd slap of a stem.
      base = "grass";
      std::vector<float> thump = Layer(n, rng, Biquad::LowPass(sr, 45.0, 0.8), 0.9f);
      Wobble(thump, sr, 3.0f, 0.4f, rng);
      synth::Mix(out, thump, 1.0f);
      std::vector<float> swish = Layer(n, rng, Biquad::BandPass(sr, 650.0 + 500.0 * sn, 0.5), 0.55f);
      Wobble(swish, sr, 4.0f, 0.6f, rng);
      synth::Mix(out, swish, 1.0f);
      std::vector<float> blades = Bursts(n, sr, static_cast<int>(secs * (20.0f + 5.0f * speed)), 1.0f, 4.0f, rng);
      synth::FilterLoop(blades, Biquad::BandPass(sr, 2800.0, 1.0));
      synth::ScaleToRms(blades, 0.15f);
      synth::Mix(out, blades, 1.0f);
      break;
    }
  }
  synth::ScaleToPeak(out, 0.8f);

  SynthSound s;
  s.name = BankClipName(base, speed);
  s.sampleRate = sr;
  s.samples = std::move(out);
  s.loop = true;
  return s;
}

}  // namespace game
