/*
 * Holds the settings of a sound source and forwards playback to the engine's AudioSystem, which
 * owns the voices. Setters clean the value, return early if nothing changed, store it, and only
 * then notify the system, because the system reads the settings back from the source. Without an
 * AudioSystem, settings are still stored, playback calls do nothing and queries report silence at
 * time 0.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

AudioSystem* AudioSource::system() const { return engine().GetSystem<AudioSystem>(); }

void AudioSource::SetClip(Ref<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = clip;
  if (AudioSystem* s = system()) s->ClipChanged(*this);
}

void AudioSource::SetVolume(float volume) {
  // NaN is replaced before clamp, which would let it through. A stored NaN would also never equal
  // itself, so the early return below would stop working.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetPitch(float pitch) {
  pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  if (pitch == pitch_) return;
  pitch_ = pitch;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetSpatialBlend(float blend) {
  blend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
  if (blend == spatialBlend_) return;
  spatialBlend_ = blend;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
  if (ignore == ignoreListenerVolume_) return;
  ignoreListenerVolume_ = ignore;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::Play() {
  // Starting and resuming need an enabled source; Stop and Pause do not, since they cannot make
  // sound.
  if (!isActiveAndEnabled()) return;  // a disabled source stays silent
  if (AudioSystem* s = system()) s->Play(*this);
}

void AudioSource::Stop() {
  if (AudioSystem* s = system()) s->Stop(*this);
}

void AudioSource::Pause() {
  if (AudioSystem* s = system()) s->Pause(*this);
}

void AudioSource::UnPause() {
  if (!isActiveAndEnabled()) return;
  if (AudioSystem* s = system()) s->UnPause(*this);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* s = system();
  return s && s->IsPlaying(*this);
}

double AudioSource::time() const {
  const AudioSystem* s = system();
  return s ? s->Time(*this) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (AudioSystem* s = system()) s->SetTime(*this, seconds);
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
  // The reference is resolved once, so a clip that is already gone is dropped here and the system
  // receives a live object.
  AudioClip* c = clip.Get();
  if (!c || !isActiveAndEnabled()) return;
  if (AudioSystem* s = system()) s->PlayOneShot(*this, *c, volumeScale);
}

// Stops the voices but keeps them assigned, ready for the next Play. OnDestroy is what gives them
// back.
void AudioSource::OnDisable() {
  if (AudioSystem* s = system()) s->StopAll(*this);
}

void AudioSource::OnDestroy() {
  if (AudioSystem* s = system()) s->Release(*this);
}

void AudioListener::OnEnable() {
  if (AudioSystem* s = engine().GetSystem<AudioSystem>()) s->SetListener(this, true);
}

void AudioListener::OnDisable() {
  if (AudioSystem* s = engine().GetSystem<AudioSystem>()) s->SetListener(this, false);
}

}  // namespace engine
