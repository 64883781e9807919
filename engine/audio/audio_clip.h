#pragma once
// AudioClip: a fully decoded sound (mono or stereo float samples) with a name. Sources hold
// Ref<AudioClip>; whoever creates a clip owns it, and sources fall silent when it is destroyed.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioClip : public Object {
 public:
  static constexpr int kMinRate = 8000, kMaxRate = 192000;

  // Interleaved samples, -1..1 (values outside are clamped); null when channels is not 1 or 2,
  // the rate is outside kMinRate..kMaxRate, or the count is not a whole number of frames.
  static std::unique_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples, int channels,
                                                int sampleRate);
  static std::unique_ptr<AudioClip> FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels,
                                              int sampleRate);
  // A RIFF WAVE file of 16-bit PCM or 32-bit float; null (with a reason in error) when malformed.
  static std::unique_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> bytes,
                                            std::string* error = nullptr);
  static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string* error = nullptr);  // named after the file
  // A mono sine tone, for test sounds.
  static std::unique_ptr<AudioClip> Tone(std::string name, float frequencyHz, double seconds, int sampleRate = 48000,
                                         float amplitude = 0.5f);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return rate_; }                 // samples per second per channel
  std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
  double length() const { return static_cast<double>(frames()) / rate_; }  // seconds
  std::span<const float> samples() const { return samples_; }  // interleaved

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int rate)
      : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), rate_(rate) {}

  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int rate_;
};

}  // namespace engine
