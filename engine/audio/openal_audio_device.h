#pragma once
// OpenAlAudioDevice: the real sound output through OpenAL Soft, or its loopback device that
// renders the mix into memory (for tests of what is actually heard).
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // Null when the device or its context cannot be opened.
  static std::unique_ptr<OpenAlAudioDevice> Open(const std::string& deviceName = {});
  // Null when OpenAL has no loopback support. Render() gives the mix as interleaved stereo floats.
  static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate = 48000);
  ~OpenAlAudioDevice() override;

  std::string_view backendName() const override { return "openal"; }
  bool isLoopback() const;
  bool Render(std::span<float> interleavedStereo);  // loopback only; false otherwise

  BufferId CreateBuffer(const AudioClip& clip) override;
  void DestroyBuffer(BufferId buffer) override;
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetBuffer(VoiceId voice, BufferId buffer) override;
  void Play(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLooping(VoiceId voice, bool loop) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  VoiceState GetState(VoiceId voice) const override;
  double GetTime(VoiceId voice) const override;
  void SetTime(VoiceId voice, double seconds) override;

 private:
  struct Impl;
  explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
