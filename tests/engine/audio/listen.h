#pragma once
// What a test "hears" in a block of samples: the loudness and the pitch of a steady tone.
#include <cmath>
#include <span>

namespace testing_audio {

struct Heard {
  double frequency = 0.0;  // Hz; 0 when no tone was found
  double rms = 0.0;
};

// Reads the first channel. Rising crossings are counted with a little hysteresis, so dither noise
// around silence is not taken for a tone.
inline Heard Listen(std::span<const float> interleaved, int channels, int rate, float threshold = 0.05f) {
  Heard h;
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  if (frames == 0) return h;
  bool low = false;
  int crossings = 0;
  long first = -1, last = -1;
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = interleaved[i * static_cast<std::size_t>(channels)];
    h.rms += static_cast<double>(v) * v;
    if (v < -threshold) low = true;
    if (low && v > threshold) {
      low = false;
      if (first < 0) first = static_cast<long>(i);
      last = static_cast<long>(i);
      ++crossings;
    }
  }
  h.rms = std::sqrt(h.rms / static_cast<double>(frames));
  if (crossings > 1) h.frequency = (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
  return h;
}

}  // namespace testing_audio
