/*
 * Builds and shapes the sample buffers that the sound synthesisers mix. Noise and curve makers
 * return new buffers, while the filtering, scaling and shaping functions change theirs in place.
 * Filters are passed by value, so a call runs on its own copy of the state and the caller's filter
 * stays as it was. Loop functions treat the last sample as the neighbour of the first; one-shot
 * functions start from silence or cut at the end. The loop synthesisers level their noise layers
 * with ScaleToRms before mixing and finish with ScaleToPeak.
 */
#include "game/content/internal/synth_dsp.h"

#include <algorithm>
#include <cmath>

namespace game::synth {

namespace {

struct Shape {
  double cosW, alpha;
};

// Capping hz just under half the sample rate keeps the sine, and so alpha, positive, which the
// filters need to stay stable: 30000 Hz at a rate of 48000 becomes 23520. The floor on q prevents
// a division by zero.
Shape ShapeFor(double sampleRate, double hz, double q) {
  const double f = std::clamp(hz, 1.0, 0.49 * sampleRate);
  const double w0 = kTwoPi * f / sampleRate;
  return {std::cos(w0), std::sin(w0) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

// The b terms add up to 1 + a1 + a2, so a constant input passes at gain 1.
Biquad Biquad::LowPass(double sampleRate, double hz, double q) {
  const Shape s = ShapeFor(sampleRate, hz, q);
  const double a0 = 1.0 + s.alpha;
  Biquad f;
  f.b0_ = (1.0 - s.cosW) * 0.5 / a0;
  f.b1_ = (1.0 - s.cosW) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * s.cosW / a0;
  f.a2_ = (1.0 - s.alpha) / a0;
  return f;
}

// Here the b terms add up to zero, so a constant offset is removed.
Biquad Biquad::HighPass(double sampleRate, double hz, double q) {
  const Shape s = ShapeFor(sampleRate, hz, q);
  const double a0 = 1.0 + s.alpha;
  Biquad f;
  f.b0_ = (1.0 + s.cosW) * 0.5 / a0;
  f.b1_ = -(1.0 + s.cosW) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * s.cosW / a0;
  f.a2_ = (1.0 - s.alpha) / a0;
  return f;
}

// b0 and b2 cancel at zero frequency and at half the sample rate. A higher q narrows the band to
// roughly hz / q, about 96 Hz for 1150 Hz at q 12.
Biquad Biquad::BandPass(double sampleRate, double hz, double q) {
  const Shape s = ShapeFor(sampleRate, hz, q);
  const double a0 = 1.0 + s.alpha;
  Biquad f;
  f.b0_ = s.alpha / a0;
  f.b1_ = 0.0;
  f.b2_ = -s.alpha / a0;
  f.a1_ = -2.0 * s.cosW / a0;
  f.a2_ = (1.0 - s.alpha) / a0;
  return f;
}

void Fft(std::vector<std::complex<double>>& x, bool inverse) {
  const size_t n = x.size();
  // Puts the values into bit-reversed order, with j counting from the top bit down: for n = 8, i =
  // 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 points into one of len points, so the
  // shorter ones must be finished first.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double a = (inverse ? kTwoPi : -kTwoPi) / static_cast<double>(len);
    const std::complex<double> step(std::cos(a), std::sin(a));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

std::vector<float> WhiteNoise(int count, engine::Random& rng) {
  std::vector<float> out(static_cast<size_t>(std::max(count, 0)));
  // Two 16-bit uniforms from one draw: a triangular spread, scaled to unit variance.
  for (float& v : out) {
    const std::uint32_t u = rng.NextUInt();
    // The sum of two uniforms less 65535 has a deviation of about 65535 / sqrt(6), hence the
    // factor sqrt(6). Samples stay within about ±2.45, not ±1.
    v = (static_cast<float>(u & 0xFFFFu) + static_cast<float>(u >> 16) - 65535.0f) * (2.4494897f / 65535.0f);
  }
  return out;
}

void FilterLoop(std::vector<float>& x, Biquad filter) {
  // The output of this pass is dropped; only the filter state is kept, as if the previous turn of
  // the loop had just ended.
  for (float v : x) filter.Process(v);
  for (float& v : x) v = static_cast<float>(filter.Process(v));
}

std::vector<float> FilteredLoopNoise(int count, engine::Random& rng, Biquad filter) {
  std::vector<float> n = WhiteNoise(count, rng);
  FilterLoop(n, filter);
  return n;
}

void FilterOnce(std::vector<float>& x, Biquad filter) {
  for (float& v : x) v = static_cast<float>(filter.Process(v));
}

std::vector<float> SmoothLoopCurve(int count, int points, engine::Random& rng) {
  std::vector<float> out(static_cast<size_t>(std::max(count, 0)));
  if (out.empty()) return out;
  points = std::max(points, 1);
  std::vector<float> knots(static_cast<size_t>(points));
  for (float& k : knots) k = rng.Range(-1.0f, 1.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    // With 100 samples and 4 points, sample 90 lies at 3.6: it is blended from knot 3 towards knot
    // 0 with w = 0.648, which closes the loop.
    const double pos = static_cast<double>(i) * points / static_cast<double>(out.size());
    const int k = static_cast<int>(pos);
    const double t = pos - k;
    const double w = t * t * (3.0 - 2.0 * t);
    const float a = knots[static_cast<size_t>(k % points)];
    const float b = knots[static_cast<size_t>((k + 1) % points)];
    out[i] = static_cast<float>(a + (b - a) * w);
  }
  return out;
}

int CyclesInLoop(double hz, int count, int sampleRate) {
  // Rounding shifts the pitch slightly: 433 Hz over 1000 samples at 48000 gives 9 cycles, which is
  // 432 Hz.
  return std::max(1, static_cast<int>(std::lround(hz * count / sampleRate)));
}

void AddAt(std::vector<float>& out, const std::vector<float>& src, int start, float gain, bool wrap) {
  const long n = static_cast<long>(out.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long at = start + static_cast<long>(i);
    if (wrap) {
      at %= n;
      // The remainder keeps the sign of a negative offset, so -3 in a buffer of 10 becomes 7.
      if (at < 0) at += n;
    } else if (at < 0 || at >= n) {
      continue;
    }
    out[static_cast<size_t>(at)] += src[i] * gain;
  }
}

float Peak(const std::vector<float>& x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const std::vector<float>& x) {
  if (x.empty()) return 0.0f;
  double s = 0.0;
  for (float v : x) s += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(s / static_cast<double>(x.size())));
}

void ScaleToRms(std::vector<float>& x, float rms) {
  const float r = Rms(x);
  // Silence has no level to scale from, and dividing by it would fill the buffer with invalid
  // values.
  if (r <= 0.0f) return;
  const float k = rms / r;
  for (float& v : x) v *= k;
}

void ScaleToPeak(std::vector<float>& x, float peak) {
  const float p = Peak(x);
  if (p <= 0.0f) return;
  const float k = peak / p;
  for (float& v : x) v *= k;
}

void Mix(std::vector<float>& out, const std::vector<float>& in, float gain) {
  const size_t n = std::min(out.size(), in.size());
  for (size_t i = 0; i < n; ++i) out[i] += in[i] * gain;
}

void Decay(std::vector<float>& x, double tauSamples) {
  // The gain is a running product, so the first sample is unchanged and the one at tauSamples is
  // down to about 0.37.
  const double step = std::exp(-1.0 / std::max(tauSamples, 1e-3));
  double g = 1.0;
  for (float& v : x) {
    v = static_cast<float>(v * g);
    g *= step;
  }
}

void RemoveMean(std::vector<float>& x) {
  if (x.empty()) return;
  double sum = 0.0;
  for (float v : x) sum += v;
  const float mean = static_cast<float>(sum / static_cast<double>(x.size()));
  for (float& v : x) v -= mean;
}

void SoftClip(std::vector<float>& x, float drive) {
  if (drive <= 0.0f) return;
  // At drive 1.4 an input of 0.5 comes out near 0.68 while 1 stays 1, so quiet parts are lifted
  // towards the peak. Input should be scaled to peak 1 first.
  const float norm = std::tanh(drive);
  for (float& v : x) v = std::tanh(v * drive) / norm;
}

void FadeEnds(std::vector<float>& x, int fadeInSamples, int fadeOutSamples) {
  const int n = static_cast<int>(x.size());
  fadeInSamples = std::clamp(fadeInSamples, 0, n);
  fadeOutSamples = std::clamp(fadeOutSamples, 0, n);
  // The outermost samples become exactly zero. If the ramps overlap in a short buffer, both gains
  // apply.
  for (int i = 0; i < fadeInSamples; ++i) x[static_cast<size_t>(i)] *= static_cast<float>(i) / fadeInSamples;
  for (int i = 0; i < fadeOutSamples; ++i)
    x[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOutSamples;
}

}  // namespace game::synth
