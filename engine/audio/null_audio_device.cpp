/*
 * Plays nothing but models voices and buffers in two slot tables, so their state and time read
 * back as if sound were running. Calls on a voice look it up first; a stale id changes nothing and
 * reads as stopped at time 0. Play, Pause and Stop switch the state, while playback moves on in
 * Advance, which the owner must keep calling for a clip to end.
 */
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

// std::clamp hands a NaN straight back, so NaN is caught first and becomes silence; 6.0 becomes
// 4.0.
float SanitiseGain(float gain) { return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 4.0f); }
// The floor of 0.01 keeps time moving forward, so a playing voice that does not loop still reaches
// its end.
float SanitisePitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.01f, 10.0f); }

BufferId NullAudioDevice::CreateBuffer(const AudioClip& clip) {
  Buffer b;
  b.name = clip.name();
  b.channels = clip.channels();
  b.rate = clip.frequency();
  b.frames = clip.frames();
  if (keepSamples_) b.samples.assign(clip.samples().begin(), clip.samples().end());
  return buffers_.Add(std::move(b));
}

void NullAudioDevice::DestroyBuffer(BufferId buffer) {
  // Voices let go of the buffer before it is removed, so none stays Playing with an id that no
  // longer resolves.
  voices_.ForEach([&](VoiceId, Voice& v) {
    if (v.buffer == buffer) {
      v.buffer = {};
      v.state = VoiceState::Stopped;
      v.time = 0.0;
    }
  });
  buffers_.Remove(buffer);
}

VoiceId NullAudioDevice::CreateVoice() { return voices_.Add(Voice{}); }

void NullAudioDevice::DestroyVoice(VoiceId voice) { voices_.Remove(voice); }

void NullAudioDevice::SetBuffer(VoiceId voice, BufferId buffer) {
  if (Voice* v = voices_.Find(voice)) {
    v->buffer = buffers_.Find(buffer) ? buffer : BufferId{};
    v->state = VoiceState::Stopped;
    v->time = 0.0;
  }
}

void NullAudioDevice::Play(VoiceId voice) {
  Voice* v = voices_.Find(voice);
  if (!v || !buffers_.Find(v->buffer)) return;
  // Only a voice already playing restarts; a paused one goes on from its place, and a stopped one
  // starts from wherever SetTime left it.
  if (v->state == VoiceState::Playing) v->time = 0.0;
  v->state = VoiceState::Playing;
}

void NullAudioDevice::Pause(VoiceId voice) {
  if (Voice* v = voices_.Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = voices_.Find(voice)) {
    v->state = VoiceState::Stopped;
    v->time = 0.0;
  }
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
  if (Voice* v = voices_.Find(voice)) v->gain = SanitiseGain(gain);
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = voices_.Find(voice)) v->pitch = SanitisePitch(pitch);
}

void NullAudioDevice::SetLooping(VoiceId voice, bool loop) {
  if (Voice* v = voices_.Find(voice)) v->loop = loop;
}

void NullAudioDevice::SetPosition(VoiceId voice, Vector3 position) {
  // One NaN or infinite component makes the sum non-finite, so a single test covers all three.
  if (Voice* v = voices_.Find(voice))
    v->position = std::isfinite(position.x + position.y + position.z) ? position : Vector3(0.0f);
}

VoiceState NullAudioDevice::GetState(VoiceId voice) const {
  const Voice* v = voices_.Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

double NullAudioDevice::GetTime(VoiceId voice) const {
  const Voice* v = voices_.Find(voice);
  return v ? v->time : 0.0;
}

void NullAudioDevice::SetTime(VoiceId voice, double seconds) {
  Voice* v = voices_.Find(voice);
  if (!v) return;
  const Buffer* b = buffers_.Find(v->buffer);
  const double length = b ? b->length() : 0.0;
  v->time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
}

void NullAudioDevice::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  clock_ += seconds;
  voices_.ForEach([&](VoiceId, Voice& v) {
    if (v.state != VoiceState::Playing) return;
    const Buffer* b = buffers_.Find(v.buffer);
    const double length = b ? b->length() : 0.0;
    v.time += seconds * v.pitch;
    if (v.time < length) return;
    // With a 1.5 s clip at time 1.0, Advance(0.5) at pitch 2 reaches 2.0: a looping voice wraps to
    // 0.5, any other stops at 0. The length test keeps fmod from a zero divisor, which would store
    // NaN.
    if (v.loop && length > 0.0) {
      v.time = std::fmod(v.time, length);
    } else {
      v.state = VoiceState::Stopped;
      v.time = 0.0;
    }
  });
}

int NullAudioDevice::liveVoices() const { return voices_.size(); }

int NullAudioDevice::liveBuffers() const { return buffers_.size(); }

std::string NullAudioDevice::ClipName(VoiceId id) const {
  const Voice* v = voices_.Find(id);
  const Buffer* b = v ? buffers_.Find(v->buffer) : nullptr;
  return b ? b->name : std::string();
}

}  // namespace engine
