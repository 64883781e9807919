// Hits and scrapes of the car body: one-shot knocks, thumps and crashes built from a falling
// boom, ringing panel modes and noise; scrape loops of noise through sharp resonances with a
// stick-slip flutter.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/content/internal/synth_dsp.h"
#include "game/content/sound_synth.h"

namespace game {

namespace {

using synth::Biquad;
using synth::kTwoPi;

// A low boom whose pitch falls from `startHz` to `endHz` as it dies away.
void AddBoom(std::vector<float>& out, int sr, int at, double startHz, double endHz, double sweepTau, double decay,
             float amp) {
  double phase = 0.0, env = amp, sweep = 1.0;
  const double envStep = std::exp(-1.0 / (decay * sr)), sweepStep = std::exp(-1.0 / (sweepTau * sr));
  const int len = std::min(static_cast<int>(out.size()) - at, static_cast<int>(decay * 6.0 * sr));
  for (int i = 0; i < len; ++i) {
    phase += (endHz + (startHz - endHz) * sweep) / sr;
    out[static_cast<size_t>(at + i)] += static_cast<float>(env * std::sin(kTwoPi * phase));
    env *= envStep;
    sweep *= sweepStep;
  }
}

// A ringing mode of a panel or bracket: a damped oscillator, turned one sample at a time.
void AddMode(std::vector<float>& out, int sr, int at, double hz, double decay, float amp, double phase0) {
  const int len = std::min(static_cast<int>(out.size()) - at, static_cast<int>(decay * 7.0 * sr));
  const double damp = std::exp(-1.0 / (decay * sr));
  const double c = std::cos(kTwoPi * hz / sr) * damp, s = std::sin(kTwoPi * hz / sr) * damp;
  double x = std::cos(phase0) * amp, y = std::sin(phase0) * amp;  // y is the sounding part
  for (int i = 0; i < len; ++i) {
    out[static_cast<size_t>(at + i)] += static_cast<float>(y);
    const double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
  }
}

// A burst of filtered noise with an exponential decay.
void AddNoiseBurst(std::vector<float>& out, int sr, int at, double decay, Biquad filter, float amp,
                   engine::Random& rng) {
  const int len = std::max(1, std::min(static_cast<int>(out.size()) - at, static_cast<int>(decay * 7.0 * sr)));
  std::vector<float> b = synth::WhiteNoise(len, rng);
  synth::Decay(b, decay * sr);
  synth::FilterOnce(b, filter);
  synth::AddAt(out, b, at, amp, false);
}

void AddHeavyHit(std::vector<float>& out, int sr, int at, float amp, double metal, engine::Random& rng) {
  AddBoom(out, sr, at, 120.0, 50.0 + rng.Range(0.0f, 10.0f), 0.04, 0.16, amp);
  AddNoiseBurst(out, sr, at, 0.012, Biquad::BandPass(sr, 1500.0, 0.5), 0.9f * amp, rng);
  AddNoiseBurst(out, sr, at, 0.12, Biquad::BandPass(sr, 800.0, 0.7), 0.35f * amp, rng);
  // Inharmonic ratios of a struck plate.
  const double ratios[] = {1.0, 1.59, 2.14, 2.92, 3.61, 4.93};
  const double base = 190.0 * rng.Range(0.85f, 1.15f);
  for (int m = 0; m < 6; ++m)
    AddMode(out, sr, at, base * ratios[m] * rng.Range(0.97f, 1.03f), rng.Range(0.08f, 0.25f) * metal,
            amp * static_cast<float>(metal) * (0.35f - 0.04f * m), rng.Range(0.0f, 6.28f));
}

}  // namespace

SynthSound SynthesizeImpact(const ImpactSpec& params) {
  const int sr = std::clamp(params.sampleRate, 8000, 192000);
  engine::Random rng(params.seed * 32452843u + static_cast<std::uint64_t>(params.kind) * 31u);
  SynthSound s;
  s.sampleRate = sr;
  std::vector<float>& out = s.samples;

  switch (params.kind) {
    case ImpactKind::Light: {
      // A knock: a short falling boom, two or three panel modes and a click.
      s.name = "impact_light";
      out.assign(static_cast<size_t>(0.4 * sr), 0.0f);
      AddBoom(out, sr, 0, 130.0, 70.0 + rng.Range(0.0f, 15.0f), 0.03, 0.07, 1.0f);
      const double modes[] = {210.0, 380.0, 620.0};
      for (int m = 0; m < 3; ++m)
        AddMode(out, sr, 0, modes[m] * rng.Range(0.9f, 1.1f), rng.Range(0.05f, 0.12f), 0.4f - 0.1f * m,
                rng.Range(0.0f, 6.28f));
      AddNoiseBurst(out, sr, 0, 0.003, Biquad::LowPass(sr, 2500.0, 0.7), 0.5f, rng);
      break;
    }
    case ImpactKind::Heavy: {
      s.name = "impact_heavy";
      out.assign(static_cast<size_t>(0.9 * sr), 0.0f);
      AddHeavyHit(out, sr, 0, 1.0f, 1.0, rng);
      break;
    }
    case ImpactKind::CrashMetal:
    case ImpactKind::CrashPlastic: {
      // Several hits in quick succession, then debris: tinkling metal bits, or cracking plastic.
      const bool metal = params.kind == ImpactKind::CrashMetal;
      s.name = metal ? "crash_metal" : "crash_plastic";
      out.assign(static_cast<size_t>(1.5 * sr), 0.0f);
      AddHeavyHit(out, sr, 0, 1.0f, metal ? 1.2 : 0.5, rng);
      const int hits = rng.Range(2, 5);
      for (int h = 0; h < hits; ++h)
        AddHeavyHit(out, sr, static_cast<int>(rng.Range(0.03f, 0.35f) * sr), rng.Range(0.4f, 0.8f), metal ? 1.0 : 0.4,
                    rng);
      if (metal) {
        const int pings = rng.Range(15, 30);
        for (int p = 0; p < pings; ++p) {
          const float t = rng.Range(0.05f, 1.0f);
          AddMode(out, sr, static_cast<int>(t * sr), rng.Range(2500.0f, 7000.0f), rng.Range(0.005f, 0.03f),
                  0.25f * (1.0f - t) * rng.Value(), rng.Range(0.0f, 6.28f));
        }
      } else {
        const int cracks = rng.Range(40, 70);
        for (int c = 0; c < cracks; ++c) {
          const float t = rng.Range(0.02f, 0.6f);
          AddNoiseBurst(out, sr, static_cast<int>(t * sr), rng.Range(0.001f, 0.004f),
                        Biquad::BandPass(sr, rng.Range(1200.0f, 2500.0f), 1.2), 0.8f * (1.0f - t) * rng.Value(), rng);
        }
      }
      break;
    }
  }
  synth::FadeEnds(out, sr / 2000, sr / 20);
  synth::ScaleToPeak(out, 0.9f);
  return s;
}

SynthSound SynthesizeScrape(const ScrapeSpec& params) {
  const int sr = std::clamp(params.sampleRate, 8000, 192000);
  const int n = std::max(1, static_cast<int>(std::lround(std::clamp(params.seconds, 0.1f, 10.0f) * sr)));
  const float secs = static_cast<float>(n) / sr;
  engine::Random rng(params.seed * 86028121u + static_cast<std::uint64_t>(params.kind) * 17u);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);

  // Stick-slip: the contact grabs and lets go tens of times a second.
  const std::vector<float> grab = synth::SmoothLoopCurve(n, std::max(2, static_cast<int>(secs * 40.0f)), rng);
  std::vector<float> am(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    am[static_cast<size_t>(i)] = std::pow(std::max(0.0f, 0.3f + grab[static_cast<size_t>(i)]), 1.5f) + 0.1f;

  if (params.kind == ScrapeKind::Metal) {
    // Sheet metal on a rail: noise through a few sharp resonances, plus a low grind.
    const std::vector<float> noise = synth::WhiteNoise(n, rng);
    const double modes[] = {1150.0, 1930.0, 3050.0, 4400.0};
    const float gains[] = {1.0f, 0.8f, 0.6f, 0.4f};
    for (int m = 0; m < 4; ++m) {
      std::vector<float> r = noise;
      synth::FilterLoop(r, Biquad::BandPass(sr, modes[m] * rng.Range(0.9f, 1.1f), 12.0));
      synth::ScaleToRms(r, gains[m]);
      synth::Mix(out, r, 1.0f);
    }
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] *= am[static_cast<size_t>(i)];
    std::vector<float> grind = synth::FilteredLoopNoise(n, rng, Biquad::BandPass(sr, 350.0, 0.8));
    synth::ScaleToRms(grind, 0.6f);
    for (int i = 0; i < n; ++i) grind[static_cast<size_t>(i)] *= 0.6f + 0.4f * am[static_cast<size_t>(i)];
    synth::Mix(out, grind, 1.0f);
  } else {
    // Plastic and paint on concrete: a rougher, lower grinding with crumbs breaking off.
    std::vector<float> grind = synth::FilteredLoopNoise(n, rng, Biquad::BandPass(sr, 600.0, 0.7));
    synth::ScaleToRms(grind, 1.0f);
    for (int i = 0; i < n; ++i) grind[static_cast<size_t>(i)] *= am[static_cast<size_t>(i)];
    synth::Mix(out, grind, 1.0f);
    std::vector<float> crumbs(static_cast<size_t>(n), 0.0f);
    const int count = static_cast<int>(secs * 400.0f);
    for (int c = 0; c < count; ++c) {
      const int len = std::max(2, static_cast<int>(rng.Range(0.001f, 0.004f) * sr));
      std::vector<float> b = synth::WhiteNoise(len, rng);
      synth::Decay(b, len / 3.0);
      synth::AddAt(crumbs, b, rng.Range(0, n), rng.Value(), true);
    }
    synth::FilterLoop(crumbs, Biquad::BandPass(sr, 1800.0, 0.8));
    synth::ScaleToRms(crumbs, 0.6f);
    synth::Mix(out, crumbs, 1.0f);
    std::vector<float> rumble = synth::FilteredLoopNoise(n, rng, Biquad::LowPass(sr, 120.0, 0.7));
    synth::ScaleToRms(rumble, 0.4f);
    synth::Mix(out, rumble, 1.0f);
  }
  synth::ScaleToPeak(out, 0.8f);

  SynthSound s;
  s.name = params.kind == ScrapeKind::Metal ? "scrape_metal" : "scrape_concrete";
  s.sampleRate = sr;
  s.samples = std::move(out);
  s.loop = true;
  return s;
}

}  // namespace game
