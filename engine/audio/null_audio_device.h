#pragma once
// NullAudioDevice: silent, but it keeps each voice's state and clock as a real device would, so a
// clip that is not looping still ends (the game reads isPlaying).
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/internal/slot_table.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  NullAudioDevice() = default;
  std::string_view backendName() const override { return "null"; }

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
  void Advance(double seconds) override;  // moves playing voices on by seconds x pitch

  double clock() const { return clock_; }  // the sum of Advance calls
  int liveVoices() const;                  // created and not destroyed
  int liveBuffers() const;

 protected:
  struct Buffer {
    std::string name;
    int channels = 1;
    int rate = 48000;
    std::int64_t frames = 0;
    std::vector<float> samples;  // kept only by devices that mix
    double length() const { return static_cast<double>(frames) / rate; }
  };
  struct Voice {
    BufferId buffer;
    VoiceState state = VoiceState::Stopped;
    double time = 0.0;  // seconds into the buffer
    float gain = 1.0f, pitch = 1.0f;
    bool loop = false;
    Vector3 position{0.0f};
  };
  explicit NullAudioDevice(bool keepSamples) : keepSamples_(keepSamples) {}
  const Buffer* FindBuffer(BufferId id) const { return buffers_.Find(id); }
  const Voice* FindVoice(VoiceId id) const { return voices_.Find(id); }
  template <class F>
  void ForEachVoice(F&& visit) const {
    voices_.ForEach(visit);
  }
  std::string ClipName(VoiceId id) const;

 private:
  audio_internal::SlotTable<BufferId, Buffer> buffers_;
  audio_internal::SlotTable<VoiceId, Voice> voices_;
  double clock_ = 0.0;
  bool keepSamples_ = false;
};

}  // namespace engine
