/*
 * Wraps NullAudioDevice so tests can look at what the game asked for and what would be heard. Each
 * override lets the base act first and then logs, so an entry holds the value the device kept
 * after its limits. Calls go to one list and plays that took effect to another, while voice,
 * playingVoices and Mix read the live voices without changing them.
 */
#include "engine/audio/recording_audio_device.h"

#include <cmath>

namespace engine {

void RecordingAudioDevice::Record(AudioCallKind kind, VoiceId voice, float value) {
  // A call on a stale voice leaves no entry.
  if (!FindVoice(voice)) return;
  calls_.push_back(AudioCall{clock(), kind, voice, ClipName(voice), value});
}

void RecordingAudioDevice::SetBuffer(VoiceId voice, BufferId buffer) {
  NullAudioDevice::SetBuffer(voice, buffer);
  Record(AudioCallKind::Buffer, voice, 0.0f);
}

void RecordingAudioDevice::Play(VoiceId voice) {
  NullAudioDevice::Play(voice);
  Record(AudioCallKind::Play, voice, 0.0f);
  // Play on a voice without a buffer leaves it stopped, so it shows up in calls_ but not in
  // plays_.
  if (const Voice* v = FindVoice(voice); v && v->state == VoiceState::Playing)
    plays_.push_back(PlayRecord{clock(), voice, ClipName(voice), v->gain, v->pitch, v->loop});
}

void RecordingAudioDevice::Pause(VoiceId voice) {
  NullAudioDevice::Pause(voice);
  Record(AudioCallKind::Pause, voice, 0.0f);
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  NullAudioDevice::Stop(voice);
  Record(AudioCallKind::Stop, voice, 0.0f);
}

void RecordingAudioDevice::SetGain(VoiceId voice, float gain) {
  NullAudioDevice::SetGain(voice, gain);
  if (const Voice* v = FindVoice(voice)) Record(AudioCallKind::Gain, voice, v->gain);
}

void RecordingAudioDevice::SetPitch(VoiceId voice, float pitch) {
  NullAudioDevice::SetPitch(voice, pitch);
  if (const Voice* v = FindVoice(voice)) Record(AudioCallKind::Pitch, voice, v->pitch);
}

void RecordingAudioDevice::SetLooping(VoiceId voice, bool loop) {
  NullAudioDevice::SetLooping(voice, loop);
  Record(AudioCallKind::Loop, voice, loop ? 1.0f : 0.0f);
}

void RecordingAudioDevice::SetPosition(VoiceId voice, Vector3 position) {
  NullAudioDevice::SetPosition(voice, position);
  Record(AudioCallKind::Position, voice, 0.0f);
}

void RecordingAudioDevice::SetTime(VoiceId voice, double seconds) {
  NullAudioDevice::SetTime(voice, seconds);
  // Reads the time back, so a seek to 10 s in a 3 s clip is logged as 3.
  Record(AudioCallKind::Time, voice, static_cast<float>(GetTime(voice)));
}

std::vector<PlayRecord> RecordingAudioDevice::plays() const { return plays_; }

VoiceView RecordingAudioDevice::voice(VoiceId id) const {
  const Voice* v = FindVoice(id);
  if (!v) return VoiceView{};
  return VoiceView{id, ClipName(id), v->state, v->gain, v->pitch, v->loop, v->time, v->position};
}

std::vector<VoiceView> RecordingAudioDevice::playingVoices() const {
  std::vector<VoiceView> out;
  ForEachVoice([&](VoiceId id, const Voice& v) {
    if (v.state == VoiceState::Playing) out.push_back(voice(id));
  });
  return out;
}

std::vector<float> RecordingAudioDevice::Mix(int frames, int sampleRate) const {
  std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
  if (sampleRate <= 0) return out;
  ForEachVoice([&](VoiceId, const Voice& v) {
    const Buffer* b = FindBuffer(v.buffer);
    if (v.state != VoiceState::Playing || !b || b->frames == 0) return;
    // Buffer frames per output sample: a 24000 Hz clip mixed at 48000 with pitch 1 moves 0.5
    // frames each time.
    const double step = static_cast<double>(b->rate) / sampleRate * v.pitch;
    const auto length = static_cast<double>(b->frames);
    auto frameAt = [&](std::int64_t f) {
      float sum = 0.0f;
      for (int c = 0; c < b->channels; ++c) sum += b->samples[static_cast<std::size_t>(f * b->channels + c)];
      return sum / static_cast<float>(b->channels);
    };
    double pos = v.time * b->rate;
    for (float& sample : out) {
      // Past the end a looping voice wraps and keeps the fraction; any other adds nothing more and
      // leaves the rest of the mix to the other voices.
      if (pos >= length) {
        if (!v.loop) break;
        pos = std::fmod(pos, length);
      }
      const auto f0 = static_cast<std::int64_t>(pos);
      // Linear interpolation: at 2.25 the sample is 0.75 of frame 2 plus 0.25 of frame 3. At the
      // last frame a loop blends into frame 0, while a single play repeats that frame rather than
      // read beyond the samples.
      const std::int64_t f1 = f0 + 1 < b->frames ? f0 + 1 : (v.loop ? 0 : f0);
      const auto t = static_cast<float>(pos - static_cast<double>(f0));
      sample += v.gain * (frameAt(f0) * (1.0f - t) + frameAt(f1) * t);
      pos += step;
    }
  });
  return out;
}

}  // namespace engine
