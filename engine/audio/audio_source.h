#pragma once
// AudioSource: plays a clip on its object (loop, volume, pitch, pause), and overlapping one-shots.
// Playback is non-positional unless spatialBlend is raised. Disabling it, or deactivating or
// destroying its object, stops it and its one-shots.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  CS_COMPONENT(AudioSource)

 public:
  static constexpr float kMinPitch = 0.01f, kMaxPitch = 10.0f;

  Ref<AudioClip> clip() const { return clip_; }
  // A different clip restarts a playing source from 0 with it; the same clip changes nothing.
  void SetClip(Ref<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1; NaN gives 0
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // clamped to kMinPitch..kMaxPitch; NaN gives 1
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // 0 (default): heard flat; 1: placed at the object
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  void SetIgnoreListenerVolume(bool ignore);

  void Play();     // from the start; a paused source goes on from where it was
  void Stop();     // back to the start
  void Pause();    // keeps the place
  void UnPause();  // goes on from the paused place
  bool isPlaying() const;  // false while paused or once a clip that does not loop has ended
  double time() const;     // seconds into the clip
  void SetTime(double seconds);
  // Plays clip once over whatever plays, at scale x volume (x the listener volume).
  void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.0f);

  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* system() const;

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  bool loop_ = false;
  bool ignoreListenerVolume_ = false;
};

// AudioListener: where positioned sources are heard from (the first enabled one).
class AudioListener : public Component {
  CS_COMPONENT(AudioListener)

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
