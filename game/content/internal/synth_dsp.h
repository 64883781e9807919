#pragma once
// Small signal tools for the sound synthesis: filters, noise and loop-safe helpers.
// A "loop" buffer is treated as one period of an endless signal, so everything built
// here from loop buffers joins seamlessly at its ends.
#include <complex>
#include <cstdint>
#include <vector>

#include "engine/math/random.h"

namespace game::synth {

inline constexpr double kTwoPi = 6.283185307179586;

// Second-order filter (transposed direct form II), coefficients after the audio cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double sampleRate, double hz, double q);
  static Biquad HighPass(double sampleRate, double hz, double q);
  static Biquad BandPass(double sampleRate, double hz, double q);  // 0 dB at the centre

  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0; }

 private:
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double z1_ = 0.0, z2_ = 0.0;
};

// In-place discrete Fourier transform (radix 2; the size must be a power of two). The inverse
// leaves out the 1/N factor.
void Fft(std::vector<std::complex<double>>& x, bool inverse);

// Triangular white noise of unit variance.
std::vector<float> WhiteNoise(int count, engine::Random& rng);

// Filters one period of a looping signal into its steady state: the filter runs over the
// buffer once to settle, then again for the output, so the result still loops.
void FilterLoop(std::vector<float>& x, Biquad filter);
std::vector<float> FilteredLoopNoise(int count, engine::Random& rng, Biquad filter);
// Filters a one-shot from silence.
void FilterOnce(std::vector<float>& x, Biquad filter);

// A smooth random curve in [-1, 1] over one loop, through `points` random values joined by
// smooth steps (the last point runs back into the first).
std::vector<float> SmoothLoopCurve(int count, int points, engine::Random& rng);

// Whole cycles of hz that fit a loop of `count` samples (at least 1).
int CyclesInLoop(double hz, int count, int sampleRate);

// Adds src (wrapping past the end when wrap is set, else cut) at sample offset start.
void AddAt(std::vector<float>& out, const std::vector<float>& src, int start, float gain, bool wrap);

float Peak(const std::vector<float>& x);
float Rms(const std::vector<float>& x);
void ScaleToRms(std::vector<float>& x, float rms);   // silent input stays silent
void ScaleToPeak(std::vector<float>& x, float peak);
// Multiplies by exp(-i / tauSamples).
void Decay(std::vector<float>& x, double tauSamples);
void Mix(std::vector<float>& out, const std::vector<float>& in, float gain);  // same lengths
void RemoveMean(std::vector<float>& x);
void SoftClip(std::vector<float>& x, float drive);  // tanh, scaled so that 1 stays 1
// Short ramps at both ends of a one-shot so it starts and ends without a click.
void FadeEnds(std::vector<float>& x, int fadeInSamples, int fadeOutSamples);

}  // namespace game::synth
