#pragma once
// AudioSystem: the engine's sound server. It owns the device, uploads clips on first use, gives
// every AudioSource its voices, and applies the listener's master volume and the global pause.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kOneShotVoices = 6;  // per source; the oldest is cut when all are busy

  // A null device opens the system's default (OpenAudioDevice).
  explicit AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioDevice& device() const { return *device_; }

  // The listener's volume, 0..1 (NaN gives 0): multiplies every source that does not ignore it.
  float masterVolume() const { return master_; }
  void SetMasterVolume(float volume);
  // Holds every playing voice where it is; new sounds wait too. Sources still report isPlaying.
  bool paused() const { return paused_; }
  void SetPaused(bool paused);

  void EndFrame() override;  // listener pose, clips that were destroyed, the device clock

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct OneShot {
    VoiceId voice;
    HandleId clip;
    float scale = 1.0f;
    std::uint64_t started = 0;
  };
  struct Entry {
    Ref<AudioSource> source;
    VoiceId main;
    HandleId mainClip;
    std::vector<OneShot> oneShots;
  };
  struct Upload {
    Ref<AudioClip> clip;
    BufferId buffer;
  };

  // Called by AudioSource.
  void Play(AudioSource& s);
  void Stop(AudioSource& s);
  void Pause(AudioSource& s);
  void UnPause(AudioSource& s);
  void StopAll(AudioSource& s);
  void Release(AudioSource& s);
  void ClipChanged(AudioSource& s);
  void Refresh(AudioSource& s);  // volume, pitch, loop or position settings changed
  void PlayOneShot(AudioSource& s, AudioClip& clip, float scale);
  bool IsPlaying(const AudioSource& s) const;
  double Time(const AudioSource& s) const;
  void SetTime(AudioSource& s, double seconds);
  void SetListener(AudioListener* listener, bool active);

  Entry* Find(const AudioSource& s);
  const Entry* Find(const AudioSource& s) const;
  Entry& EntryFor(AudioSource& s);
  BufferId BufferFor(AudioClip& clip);
  float GainOf(const AudioSource& s, float scale) const;
  void Start(VoiceId voice);  // plays, or holds it when the system is paused
  void FreeVoice(VoiceId voice);
  void DetachClip(HandleId clip);  // voices playing it fall silent
  void Hold(VoiceId voice, bool held);
  bool Held(VoiceId voice) const;
  void ApplySettings(const Entry& e);
  void ApplyPosition(const Entry& e);
  void DropEntry(Entry& e);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::unordered_map<std::uint32_t, Entry> entries_;   // by the source's handle index
  std::unordered_map<std::uint32_t, Upload> uploads_;  // by the clip's handle index
  std::vector<VoiceId> held_;                          // voices the global pause holds
  Ref<AudioListener> listener_;
  std::uint64_t oneShotCounter_ = 0;
  float master_ = 1.0f;
  bool paused_ = false;
};

}  // namespace engine
