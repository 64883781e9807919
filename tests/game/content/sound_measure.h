#pragma once
// Measurements of mono PCM for the sound tests: spectrum peaks, band shares, centroids and the
// step across a loop's seam.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "game/content/internal/synth_dsp.h"

namespace game::test {

// Power spectrum of the samples (Hann window, zero-padded to a power of two); bin k is k * binHz.
struct Spectrum {
  std::vector<double> power;
  double binHz = 0.0;

  double FrequencyOf(size_t bin) const { return static_cast<double>(bin) * binHz; }
  // The strongest frequency between lo and hi Hz, refined between bins.
  double Dominant(double lo, double hi) const {
    size_t best = 0;
    for (size_t k = 1; k + 1 < power.size(); ++k) {
      const double f = FrequencyOf(k);
      if (f < lo || f > hi) continue;
      if (best == 0 || power[k] > power[best]) best = k;
    }
    if (best == 0) return 0.0;
    const double a = std::sqrt(power[best - 1]), b = std::sqrt(power[best]), c = std::sqrt(power[best + 1]);
    const double d = a - 2.0 * b + c;
    const double shift = d != 0.0 ? 0.5 * (a - c) / d : 0.0;
    return (static_cast<double>(best) + shift) * binHz;
  }
  double Energy(double lo, double hi) const {
    double e = 0.0;
    for (size_t k = 1; k < power.size(); ++k)
      if (FrequencyOf(k) >= lo && FrequencyOf(k) < hi) e += power[k];
    return e;
  }
  double Share(double lo, double hi) const {
    const double all = Energy(0.0, 1e9);
    return all > 0.0 ? Energy(lo, hi) / all : 0.0;
  }
  double Centroid() const {
    double num = 0.0, den = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
      num += FrequencyOf(k) * power[k];
      den += power[k];
    }
    return den > 0.0 ? num / den : 0.0;
  }
};

inline Spectrum MeasureSpectrum(const std::vector<float>& x, int sampleRate, size_t minSize = 1u << 16) {
  size_t n = 1;
  while (n < std::max(x.size(), minSize)) n <<= 1;
  std::vector<std::complex<double>> buf(n, {0.0, 0.0});
  for (size_t i = 0; i < x.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(synth::kTwoPi * static_cast<double>(i) / static_cast<double>(x.size()));
    buf[i] = x[i] * w;
  }
  synth::Fft(buf, false);
  Spectrum s;
  s.binHz = static_cast<double>(sampleRate) / static_cast<double>(n);
  s.power.resize(n / 2);
  for (size_t k = 0; k < n / 2; ++k) s.power[k] = std::norm(buf[k]);
  return s;
}

inline double RmsOf(const std::vector<float>& x) {
  double s = 0.0;
  for (float v : x) s += static_cast<double>(v) * v;
  return x.empty() ? 0.0 : std::sqrt(s / static_cast<double>(x.size()));
}

// The jump from the last sample back to the first, over the RMS of the sample-to-sample steps
// in the `window` samples either side of the seam: a seamless loop gives an ordinary step
// (about 1, rarely above 3); a cut one jumps by far more.
inline double SeamStepRatio(const std::vector<float>& x, size_t window = 256) {
  const size_t n = x.size();
  if (n < 2 * window + 2) return 0.0;
  double sum = 0.0;
  size_t count = 0;
  for (size_t i = 0; i < window; ++i) {
    const double head = x[i + 1] - x[i], tail = x[n - 1 - i] - x[n - 2 - i];
    sum += head * head + tail * tail;
    count += 2;
  }
  const double typical = std::sqrt(sum / static_cast<double>(count));
  const double seam = std::fabs(x.front() - x.back());
  return typical > 0.0 ? seam / typical : seam;
}

}  // namespace game::test
