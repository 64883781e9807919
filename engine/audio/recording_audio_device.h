#pragma once
// RecordingAudioDevice: a NullAudioDevice that writes down every call (with the device clock and
// the clip's name) and can mix what is playing, for tests.
#include <string>
#include <vector>

#include "engine/audio/null_audio_device.h"

namespace engine {

enum class AudioCallKind : std::uint8_t { Play, Pause, Stop, Buffer, Gain, Pitch, Loop, Time, Position };

struct AudioCall {
  double time = 0.0;  // device clock when called
  AudioCallKind kind = AudioCallKind::Play;
  VoiceId voice;
  std::string clip;    // the voice's clip after the call
  float value = 0.0f;  // gain, pitch, loop (0 or 1) or time, as the device took it
};

// One Play call with the voice's settings at that moment.
struct PlayRecord {
  double time = 0.0;
  VoiceId voice;
  std::string clip;
  float gain = 1.0f, pitch = 1.0f;
  bool loop = false;
};

// A voice as the device holds it now.
struct VoiceView {
  VoiceId voice;
  std::string clip;
  VoiceState state = VoiceState::Stopped;
  float gain = 1.0f, pitch = 1.0f;
  bool loop = false;
  double time = 0.0;
  Vector3 position{0.0f};
};

class RecordingAudioDevice : public NullAudioDevice {
 public:
  RecordingAudioDevice() : NullAudioDevice(true) {}
  std::string_view backendName() const override { return "recording"; }

  void SetBuffer(VoiceId voice, BufferId buffer) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLooping(VoiceId voice, bool loop) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  void SetTime(VoiceId voice, double seconds) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  std::vector<PlayRecord> plays() const;        // every Play, in call order
  std::vector<VoiceView> playingVoices() const;  // voices playing now
  VoiceView voice(VoiceId id) const;             // a default view for a stale id
  void ClearCalls() { calls_.clear(); }

  // Mono mix of what plays now, from each voice's place on, at sampleRate (nothing moves on).
  std::vector<float> Mix(int frames, int sampleRate = 48000) const;

 private:
  void Record(AudioCallKind kind, VoiceId voice, float value);

  std::vector<AudioCall> calls_;
  std::vector<PlayRecord> plays_;
};

}  // namespace engine
