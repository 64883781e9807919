/*
 * Builds sound clips from float samples, 16-bit samples, WAV bytes, a WAV path or a generated
 * sine. Each route ends in the private constructor with interleaved floats that were checked or
 * converted first, so a clip never holds a bad channel count, an out-of-range rate or a partial
 * frame. The path loader only reads bytes and derives a name before handing over to the byte
 * parser, and the tone builder goes through the float route. Bad input gives null, and the WAV
 * routes can add a reason.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/platform/files.h"

namespace engine {
namespace {

// Channels are tested first, so the remainder never divides by zero. Seven stereo samples fail
// because 7 % 2 is 1, while an empty list passes and gives a clip of zero frames.
bool ValidLayout(std::size_t count, int channels, int rate) {
  return (channels == 1 || channels == 2) && rate >= AudioClip::kMinRate && rate <= AudioClip::kMaxRate &&
         count % static_cast<std::size_t>(channels) == 0;
}

// Assembles little-endian bytes one at a time, so it works at unaligned addresses and on a host of
// either byte order. The caller must know that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

std::nullptr_t Refuse(std::string* error, const char* why) {
  Fail(error, why);
  return nullptr;
}

struct WavFormat {
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
};

// Finds "fmt " and "data" in the chunk list; every size is checked against what is left.
bool ReadChunks(std::span<const std::uint8_t> bytes, WavFormat& fmt, std::span<const std::uint8_t>& data,
                std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF WAVE file");
  bool haveFmt = false, haveData = false;
  std::size_t pos = 12;
  // An 8-byte chunk header must fit before it is read, which also keeps the subtraction for left
  // from wrapping below zero.
  while (pos + 8 <= bytes.size() && !haveData) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::size_t left = bytes.size() - pos - 8;
    std::size_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Sixteen body bytes cover the fields below: the last one, at chunk + 22, ends at body byte
      // 16. Unlike a data chunk, a format chunk that runs past the end is refused.
      if (size < 16 || size > left) return Fail(error, "bad format chunk");
      fmt.format = U16(chunk + 8);
      fmt.channels = U16(chunk + 10);
      fmt.rate = U32(chunk + 12);
      fmt.blockAlign = U16(chunk + 20);
      fmt.bits = U16(chunk + 22);
      // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format.
      if (fmt.format == 0xFFFE) {
        // The sub-format starts at body offset 24, which is chunk + 32 with the header, so its two
        // bytes need a body of at least 26.
        if (size < 26) return Fail(error, "bad extensible format chunk");
        fmt.format = U16(chunk + 32);
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFmt) return Fail(error, "data before the format chunk");
      // Writers that stream leave the size open; take what is there.
      data = bytes.subspan(pos + 8, std::min(size, left));
      haveData = true;
    }
    // Stopping here keeps pos from moving far beyond the buffer on a false size. A cut-off data
    // chunk has already been accepted by now; another kind of chunk ends the search.
    if (size > left) break;
    // Chunks are padded to an even length that the size field leaves out: a size of 5 advances 8 +
    // 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1u);
  }
  if (!haveFmt) return Fail(error, "no format chunk");
  if (!haveData) return Fail(error, "no data chunk");
  return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int channels,
                                                  int sampleRate) {
  if (!ValidLayout(samples.size(), channels, sampleRate)) return nullptr;
  std::vector<float> copy(samples.begin(), samples.end());
  // NaN would pass through clamp unchanged, so non-finite samples become silence before the range
  // is applied.
  for (float& s : copy) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(copy), channels, sampleRate));
}

std::unique_ptr<AudioClip> AudioClip::FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels,
                                                int sampleRate) {
  if (!ValidLayout(samples.size(), channels, sampleRate)) return nullptr;
  std::vector<float> converted(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so no clamp is needed.
  for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = static_cast<float>(samples[i]) / 32768.0f;
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(converted), channels, sampleRate));
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string* error) {
  WavFormat fmt;
  std::span<const std::uint8_t> data;
  if (!ReadChunks(bytes, fmt, data, error)) return nullptr;
  const bool pcm16 = fmt.format == 1 && fmt.bits == 16;
  const bool float32 = fmt.format == 3 && fmt.bits == 32;
  if (!pcm16 && !float32) return Refuse(error, "only 16-bit PCM and 32-bit float are read");
  if (fmt.channels < 1 || fmt.channels > 2) return Refuse(error, "only mono and stereo are read");
  if (fmt.rate < static_cast<std::uint32_t>(kMinRate) || fmt.rate > static_cast<std::uint32_t>(kMaxRate))
    return Refuse(error, "sample rate out of range");
  const std::size_t bytesPerSample = fmt.bits / 8u;
  // With bits and channels already limited, this also proves blockAlign is 2, 4 or 8, so the
  // division below cannot be by zero.
  if (fmt.blockAlign != bytesPerSample * fmt.channels) return Refuse(error, "bad block alignment");
  // For 16-bit stereo, blockAlign is 4, so 10 data bytes give 2 frames and 4 samples, and the last
  // 2 bytes are ignored.
  const std::size_t frames = data.size() / fmt.blockAlign;  // a torn last frame is dropped
  std::vector<float> samples(frames * fmt.channels);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::uint8_t* p = data.data() + i * bytesPerSample;
    if (pcm16) {
      samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    } else {
      const std::uint32_t bits = U32(p);
      float v;
      // Copying the bits reinterprets them as a float without breaking aliasing rules.
      std::memcpy(&v, &bits, sizeof v);
      samples[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
  }
  return std::unique_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(samples), fmt.channels, static_cast<int>(fmt.rate)));
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
  const auto bytes = ReadAllBytes(path);
  if (!bytes) return Refuse(error, "cannot read the file");
  // Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Only the last extension goes, so "step.01.wav" becomes "step.01". A leading dot is not taken
  // as an extension, so ".wav" keeps its name.
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return FromWav(std::move(name), *bytes, error);
}

std::unique_ptr<AudioClip> AudioClip::Tone(std::string name, float frequencyHz, double seconds, int sampleRate,
                                           float amplitude) {
  // The limits come before the cast to an unsigned count, which is undefined for negative or huge
  // values. At 600 seconds and the top rate, the tone has 115,200,000 samples.
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > 600.0 || !std::isfinite(frequencyHz)) return nullptr;
  if (sampleRate < kMinRate || sampleRate > kMaxRate) return nullptr;
  const auto frames = static_cast<std::size_t>(seconds * sampleRate);
  std::vector<float> samples(frames);
  const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
  // FromSamples clamps the wave, so an amplitude above 1 flattens the peaks.
  return FromSamples(std::move(name), samples, 1, sampleRate);
}

}  // namespace engine
