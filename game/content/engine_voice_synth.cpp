// Engine voice loops. One engine cycle (two crank turns) is first drawn in the time domain as
// exhaust pulses, one per cylinder, with a little unevenness between cylinders. Its harmonics are
// then shaped in the frequency domain (roll-off, exhaust and intake resonances, band limit) and
// written back into a one-cycle table, which the loop reads a whole number of times.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "game/content/internal/synth_dsp.h"
#include "game/content/sound_synth.h"

namespace game {

namespace {

using synth::kTwoPi;

constexpr int kTableSize = 8192;  // points per engine cycle

// A pressure pulse rising fast and dying away; s in firing intervals, peak 1 at s = 2k.
double Pulse(double s, double k) {
  if (s <= 0.0) return 0.0;
  const double u = s / k;
  return u * u * std::exp(2.0 - u) * 0.25;
}

// Resonance bump: 1 at f0, falling off either side.
double Resonance(double f, double f0, double q) {
  const double r = f / f0 - f0 / f;
  return 1.0 / (1.0 + q * q * r * r);
}

struct CycleShape {
  std::vector<double> tone;      // one cycle, band-limited
  std::vector<double> envelope;  // one cycle, 0..1, high just after each firing
};

CycleShape BuildCycle(double rpm, int cylinders, double load, int sampleRate, engine::Random& rng) {
  const double cycleHz = rpm / 120.0;
  std::vector<double> firePos(static_cast<size_t>(cylinders)), fireAmp(firePos.size());
  for (int c = 0; c < cylinders; ++c) {
    firePos[static_cast<size_t>(c)] = (c + rng.Range(-0.03f, 0.03f)) / cylinders;
    fireAmp[static_cast<size_t>(c)] = 1.0 + rng.Range(-0.2f, 0.2f);
  }
  // The pipe rings after each pulse, at a frequency fixed in Hz whatever the rpm.
  const double ringHz = 160.0 + rng.Range(0.0f, 40.0f);
  const double ringTau = 0.008;

  std::vector<double> proto(kTableSize, 0.0);
  CycleShape out;
  out.envelope.assign(kTableSize, 0.0);
  for (int n = 0; n < kTableSize; ++n) {
    const double phase = static_cast<double>(n) / kTableSize;
    for (int c = 0; c < cylinders; ++c) {
      double u = phase - firePos[static_cast<size_t>(c)];
      u -= std::floor(u);
      const double s = u * cylinders;  // firing intervals since this cylinder fired
      const double t = u / cycleHz;    // seconds since it fired
      const double a = fireAmp[static_cast<size_t>(c)];
      // A sharp blow-down pulse, the rarefaction behind it, and the pipe ringing.
      proto[static_cast<size_t>(n)] += a * (Pulse(s, 0.035) - 0.5 * Pulse(s - 0.12, 0.06) +
                                            0.8 * std::exp(-t / ringTau) * std::sin(kTwoPi * ringHz * t));
      out.envelope[static_cast<size_t>(n)] += a * Pulse(s, 0.06);
    }
  }
  const double envPeak = *std::max_element(out.envelope.begin(), out.envelope.end());
  for (double& e : out.envelope) e = envPeak > 0.0 ? e / envPeak : 0.0;

  // The cycle's harmonics, shaped and band-limited, then back into the table.
  std::vector<std::complex<double>> spectrum(proto.begin(), proto.end());
  synth::Fft(spectrum, false);
  const double bandwidth = std::min(0.45 * sampleRate, 7000.0);
  const int maxH = std::clamp(static_cast<int>(bandwidth / cycleHz), 1, kTableSize / 2 - 1);
  // The silencer is a low-pass that opens up with rpm; a little of the raw pulse leaks past it
  // (shell and intake), with an intake resonance that grows under load.
  const double silencerHz = 180.0 + 0.06 * rpm;
  const double intakeHz = 1000.0 + 0.12 * rpm;
  auto gainAt = [&](int h) {
    const double f = h * cycleHz;
    const double r = f / silencerHz;
    const double silencer = (1.0 + 0.6 * Resonance(f, 240.0, 1.6)) / (1.0 + r * r);
    const double leak = (0.05 + (0.04 + 0.08 * load) * Resonance(f, intakeHz, 2.0)) / (1.0 + (f / 3000.0) * (f / 3000.0));
    return silencer + leak;
  };
  // Keep the firing tone the strongest: every other harmonic stays below 60 % of it.
  const int fire = std::min(cylinders, maxH);
  const double fireMag = std::abs(spectrum[static_cast<size_t>(fire)]) * gainAt(fire);
  std::vector<std::complex<double>> shaped(kTableSize, {0.0, 0.0});
  for (int h = 1; h <= maxH; ++h) {
    const std::complex<double> c = spectrum[static_cast<size_t>(h)];
    const double mag = std::abs(c);
    if (mag <= 0.0) continue;
    double m = mag * gainAt(h);
    if (h != fire) m = std::min(m, 0.6 * fireMag);
    shaped[static_cast<size_t>(h)] = c * (m / mag);
    shaped[static_cast<size_t>(kTableSize - h)] = std::conj(shaped[static_cast<size_t>(h)]);
  }
  synth::Fft(shaped, true);
  out.tone.resize(kTableSize);
  for (int n = 0; n < kTableSize; ++n) out.tone[static_cast<size_t>(n)] = shaped[static_cast<size_t>(n)].real() / kTableSize;
  return out;
}

double ReadTable(const std::vector<double>& table, double pos) {
  const int i = static_cast<int>(pos);
  const double f = pos - i;
  const double a = table[static_cast<size_t>(i % kTableSize)];
  const double b = table[static_cast<size_t>((i + 1) % kTableSize)];
  return a + (b - a) * f;
}

}  // namespace

SynthSound SynthesizeEngineLoop(const EngineVoiceSpec& params) {
  const double rpm = std::clamp(static_cast<double>(params.rpm), 300.0, 12000.0);
  const int cylinders = std::clamp(params.cylinders, 1, 12);
  const int sr = std::clamp(params.sampleRate, 8000, 192000);
  const double load = std::clamp(static_cast<double>(params.load), 0.0, 1.0);
  const double seconds = std::clamp(static_cast<double>(params.seconds), 0.05, 10.0);
  const double rpmNorm = std::clamp((rpm - 800.0) / 7000.0, 0.0, 1.0);
  engine::Random rng(params.seed * 7919u + static_cast<std::uint64_t>(rpm));

  // Whole cycles, so the loop closes exactly (the rpm moves by a hair to fit the samples).
  const double cycleHz = rpm / 120.0;
  const std::int64_t cycles = std::max<std::int64_t>(1, std::llround(seconds * cycleHz));
  const std::int64_t length = std::max<std::int64_t>(1, std::llround(static_cast<double>(cycles) * sr / cycleHz));

  const CycleShape shape = BuildCycle(rpm, cylinders, load, sr, rng);

  // Cycle-to-cycle unevenness, itself looping over the clip.
  std::vector<double> cycleGain(static_cast<size_t>(cycles));
  for (double& g : cycleGain) g = 1.0 + rng.Range(-0.06f, 0.06f);

  const int n = static_cast<int>(length);
  std::vector<float> tone(static_cast<size_t>(n)), env(static_cast<size_t>(n));
  for (std::int64_t i = 0; i < length; ++i) {
    const std::int64_t p = (i * cycles) % length;  // exact position within the cycle
    const double pos = static_cast<double>(p) * kTableSize / static_cast<double>(length);
    const std::int64_t cycle = (i * cycles) / length;
    const double frac = static_cast<double>(p) / static_cast<double>(length);
    const double w = 0.5 - 0.5 * std::cos(frac * kTwoPi * 0.5);
    const double g0 = cycleGain[static_cast<size_t>(cycle % cycles)];
    const double g1 = cycleGain[static_cast<size_t>((cycle + 1) % cycles)];
    tone[static_cast<size_t>(i)] = static_cast<float>(ReadTable(shape.tone, pos) * (g0 + (g1 - g0) * w));
    env[static_cast<size_t>(i)] = static_cast<float>(ReadTable(shape.envelope, pos));
  }
  const float toneRms = synth::Rms(tone);

  // Combustion rasp: noise that flares with each firing.
  std::vector<float> rasp =
      synth::FilteredLoopNoise(n, rng, synth::Biquad::BandPass(sr, 500.0 + 0.1 * rpm, 1.2));
  for (int i = 0; i < n; ++i) rasp[static_cast<size_t>(i)] *= 0.1f + 0.9f * env[static_cast<size_t>(i)];
  synth::ScaleToRms(rasp, toneRms * static_cast<float>(0.12 + 0.12 * rpmNorm + 0.05 * load));

  // Intake roar: a broader hiss that grows with rpm and load.
  std::vector<float> intake =
      synth::FilteredLoopNoise(n, rng, synth::Biquad::BandPass(sr, 900.0 + 0.25 * rpm, 1.0));
  for (int i = 0; i < n; ++i) intake[static_cast<size_t>(i)] *= 0.6f + 0.4f * env[static_cast<size_t>(i)];
  synth::ScaleToRms(intake, toneRms * static_cast<float>(0.04 + 0.12 * rpmNorm * (0.4 + 0.6 * load)));

  std::vector<float> out = tone;
  synth::Mix(out, rasp, 1.0f);
  synth::Mix(out, intake, 1.0f);
  synth::ScaleToPeak(out, 1.0f);
  synth::SoftClip(out, 1.4f);
  synth::RemoveMean(out);
  synth::ScaleToPeak(out, 0.8f);

  SynthSound s;
  s.name = BankClipName("engine", static_cast<float>(rpm));
  s.sampleRate = sr;
  s.samples = std::move(out);
  s.loop = true;
  return s;
}

}  // namespace game
