#pragma once
// AudioDevice: the sound server. Buffers hold decoded clips, voices play them. Backends: OpenAL
// Soft, a silent null device and a recording device for tests. Handles are values; 0 is null and a
// stale handle is ignored.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/types.h"

namespace engine {

class AudioClip;

struct BufferId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend constexpr bool operator==(const BufferId&, const BufferId&) = default;
};
struct VoiceId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend constexpr bool operator==(const VoiceId&, const VoiceId&) = default;
};

enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

// What reaches a device is always sane: gains in [0, 4] (NaN gives 0), pitches in [0.01, 10]
// (NaN gives 1).
float SanitiseGain(float gain);
float SanitisePitch(float pitch);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view backendName() const = 0;  // "openal", "null", "recording"

  virtual BufferId CreateBuffer(const AudioClip& clip) = 0;  // null BufferId when refused
  virtual void DestroyBuffer(BufferId buffer) = 0;          // detach it from voices first
  virtual VoiceId CreateVoice() = 0;                         // null VoiceId when out of voices
  virtual void DestroyVoice(VoiceId voice) = 0;

  virtual void SetBuffer(VoiceId voice, BufferId buffer) = 0;  // stops the voice; a null buffer detaches
  virtual void Play(VoiceId voice) = 0;   // from the start when playing or stopped; on from a pause
  virtual void Pause(VoiceId voice) = 0;  // a playing voice keeps its place
  virtual void Stop(VoiceId voice) = 0;   // back to the start
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLooping(VoiceId voice, bool loop) = 0;
  // Metres from the listener in the listener's axes (x right, y up, z forward); zero: non-positional.
  virtual void SetPosition(VoiceId voice, Vector3 position) = 0;
  virtual VoiceState GetState(VoiceId voice) const = 0;  // Stopped for a stale voice; a finished voice stops
  virtual double GetTime(VoiceId voice) const = 0;        // seconds into the buffer
  virtual void SetTime(VoiceId voice, double seconds) = 0;

  // Called once per frame with the real time that passed; simulated devices move their clock.
  virtual void Advance(double /*seconds*/) {}
};

struct AudioDeviceOptions {
  std::string deviceName;  // empty: the system's default output
};

// OpenAL, else a NullAudioDevice after one warning: the game runs silent rather than stopping.
std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioDeviceOptions& options = {});

}  // namespace engine
