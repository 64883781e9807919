/*
 * Maps sources and clips to device voices and buffers. Sources get one main voice on demand plus a
 * small pool for one-shots, and clips are uploaded once and shared. Both maps are keyed by handle
 * index, so the full handle is compared to tell a new object from an old one that used the same
 * index. A global pause records the voices it stopped in held_, apart from those paused by their
 * own source. Buffers are detached from voices before they are destroyed, and EndFrame clears up
 * after objects that have gone.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(device ? std::move(device) : OpenAudioDevice()) {}

AudioSystem::~AudioSystem() {
  // Voices go before buffers, because a buffer must not be destroyed while a voice still uses it.
  for (auto& [index, e] : entries_) DropEntry(e);
  for (auto& [index, u] : uploads_) device_->DestroyBuffer(u.buffer);
}

// --- Settings ---------------------------------------------------------------------------------

void AudioSystem::SetMasterVolume(float volume) {
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == master_) return;
  master_ = volume;
  for (auto& [index, e] : entries_) ApplySettings(e);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    auto hold = [this](VoiceId v) {
      // Only voices playing now are recorded. One that its source had paused stays out of held_,
      // so ending the global pause does not start it.
      if (v && device_->GetState(v) == VoiceState::Playing) {
        device_->Pause(v);
        Hold(v, true);
      }
    };
    for (auto& [index, e] : entries_) {
      hold(e.main);
      for (const OneShot& o : e.oneShots) hold(o.voice);
    }
  } else {
    // The list is taken out and cleared first, so held_ is empty before voices resume. The
    // explicit clear matters because a moved-from vector has no guaranteed contents.
    const std::vector<VoiceId> held = std::move(held_);
    held_.clear();
    for (VoiceId v : held)
      if (device_->GetState(v) == VoiceState::Paused) device_->Play(v);
  }
}

// --- Bookkeeping ------------------------------------------------------------------------------

AudioSystem::Entry* AudioSystem::Find(const AudioSource& s) {
  auto it = entries_.find(s.handle().index);
  // An index match is not enough: a new source can reuse the index of a freed one, and must not
  // take over its voices.
  return it != entries_.end() && it->second.source.handle() == s.handle() ? &it->second : nullptr;
}

const AudioSystem::Entry* AudioSystem::Find(const AudioSource& s) const {
  return const_cast<AudioSystem*>(this)->Find(s);
}

AudioSystem::Entry& AudioSystem::EntryFor(AudioSource& s) {
  if (Entry* e = Find(s)) return *e;
  // A freed source may have left an entry under the same index.
  if (auto it = entries_.find(s.handle().index); it != entries_.end()) {
    DropEntry(it->second);
    entries_.erase(it);
  }
  Entry& e = entries_[s.handle().index];
  e.source = Ref<AudioSource>(&s);
  return e;
}

BufferId AudioSystem::BufferFor(AudioClip& clip) {
  auto it = uploads_.find(clip.handle().index);
  // Reuse needs the same handle and a clip that is still alive. A refused upload is remembered
  // too, as a null buffer, so it is not tried again while the clip lives.
  if (it != uploads_.end() && it->second.clip.handle() == clip.handle() && it->second.clip) return it->second.buffer;
  Upload& u = uploads_[clip.handle().index];
  if (u.buffer) {  // a clip that is gone left its buffer under this index
    DetachClip(u.clip.handle());
    device_->DestroyBuffer(u.buffer);
  }
  u.clip = Ref<AudioClip>(&clip);
  u.buffer = device_->CreateBuffer(clip);
  return u.buffer;
}

// A negative or non-finite scale gives silence. With scale 2, volume 0.5 and master 0.25 the gain
// is 0.25; a source that ignores the listener volume gets 1 instead.
float AudioSystem::GainOf(const AudioSource& s, float scale) const {
  const float safeScale = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
  return SanitiseGain(safeScale * s.volume() * (s.ignoreListenerVolume() ? 1.0f : master_));
}

bool AudioSystem::Held(VoiceId voice) const { return std::find(held_.begin(), held_.end(), voice) != held_.end(); }

void AudioSystem::Hold(VoiceId voice, bool held) {
  // Erasing first means a voice is listed at most once, however often it is held.
  std::erase(held_, voice);
  if (held) held_.push_back(voice);
}

// A voice paused by its source is not in held_, so the device continues it from its place. A held
// voice is rewound first.
void AudioSystem::Start(VoiceId voice) {
  if (Held(voice)) {
    device_->Stop(voice);  // a fresh Play starts over, even while held
    Hold(voice, false);
  }
  device_->Play(voice);
  // While the system is paused, the voice is started and paused at once, leaving it ready for
  // SetPaused to resume. One that did not start playing, such as a voice with nothing to play, is
  // not held.
  if (paused_ && device_->GetState(voice) == VoiceState::Playing) {
    device_->Pause(voice);
    Hold(voice, true);
  }
}

// Clears the clip handle along with the buffer. If it stayed, a later Play could take the clip for
// still bound and skip SetBuffer.
void AudioSystem::DetachClip(HandleId gone) {
  for (auto& [index, e] : entries_) {
    if (e.main && e.mainClip == gone) {
      Hold(e.main, false);
      device_->SetBuffer(e.main, {});
      e.mainClip = {};
    }
    for (OneShot& o : e.oneShots)
      if (o.clip == gone) {
        Hold(o.voice, false);
        device_->SetBuffer(o.voice, {});
        o.clip = {};
      }
  }
}

// The hold goes with the voice, so held_ keeps no id of a destroyed voice.
void AudioSystem::FreeVoice(VoiceId voice) {
  if (!voice) return;
  Hold(voice, false);
  device_->DestroyVoice(voice);
}

// Frees the voices and empties the entry but leaves it in the map; callers that go on erase it
// themselves.
void AudioSystem::DropEntry(Entry& e) {
  FreeVoice(e.main);
  for (const OneShot& o : e.oneShots) FreeVoice(o.voice);
  e.main = {};
  e.oneShots.clear();
}

void AudioSystem::ApplySettings(const Entry& e) {
  const AudioSource* s = e.source.Get();
  if (!s) return;
  if (e.main) {
    device_->SetGain(e.main, GainOf(*s, 1.0f));
    device_->SetPitch(e.main, s->pitch());
    device_->SetLooping(e.main, s->loop());
  }
  // One-shots keep their own scale, so a volume change can recompute each gain. Looping is left
  // alone because they play once.
  for (const OneShot& o : e.oneShots) {
    device_->SetGain(o.voice, GainOf(*s, o.scale));
    device_->SetPitch(o.voice, s->pitch());
  }
  ApplyPosition(e);
}

void AudioSystem::ApplyPosition(const Entry& e) {
  const AudioSource* s = e.source.Get();
  if (!s) return;
  // Zero means non-positional to the device, so a blend of 0 or a missing listener leaves the
  // sound flat.
  Vector3 p(0.0f);
  const AudioListener* listener = listener_.Get();
  if (s->spatialBlend() > 0.0f && listener) {
    // The world offset is turned into the listener's axes and then shortened. A source 10 metres
    // to the right with a blend of 0.5 is placed 5 metres to the right.
    const Transform& ear = listener->transform();
    // Blending pulls the sound toward the listener, where it is heard flat.
    p = ear.InverseTransformDirection(s->transform().position() - ear.position()) * s->spatialBlend();
  }
  if (e.main) device_->SetPosition(e.main, p);
  for (const OneShot& o : e.oneShots) device_->SetPosition(o.voice, p);
}

// --- Source operations ------------------------------------------------------------------------

void AudioSystem::Play(AudioSource& s) {
  AudioClip* clip = s.clip().Get();
  Entry& e = EntryFor(s);
  if (!clip) {
    if (e.main) Stop(s);
    return;
  }
  // When the device has no voice to give, the call is silent and the next Play tries again.
  if (!e.main) e.main = device_->CreateVoice();
  if (!e.main) return;
  // SetBuffer stops the voice, so it is skipped when the clip is unchanged; otherwise a paused
  // source could not go on from its place. The handle is written after BufferFor, which may clear
  // mainClip through DetachClip.
  if (e.mainClip != clip->handle()) {
    device_->SetBuffer(e.main, BufferFor(*clip));
    e.mainClip = clip->handle();
  }
  ApplySettings(e);
  Start(e.main);
}

void AudioSystem::Stop(AudioSource& s) {
  Entry* e = Find(s);
  if (!e || !e->main) return;
  Hold(e->main, false);
  device_->Stop(e->main);
}

void AudioSystem::Pause(AudioSource& s) {
  Entry* e = Find(s);
  if (!e || !e->main) return;
  // Paused by its own source, it stays paused when the global pause ends.
  Hold(e->main, false);
  device_->Pause(e->main);
}

void AudioSystem::UnPause(AudioSource& s) {
  Entry* e = Find(s);
  // A held voice is left alone, because Start would rewind it and it resumes anyway when the
  // global pause ends.
  if (!e || !e->main || Held(e->main) || device_->GetState(e->main) != VoiceState::Paused) return;
  Start(e->main);
}

void AudioSystem::StopAll(AudioSource& s) {
  Entry* e = Find(s);
  if (!e) return;
  Stop(s);
  for (const OneShot& o : e->oneShots) {
    Hold(o.voice, false);
    device_->Stop(o.voice);
  }
}

void AudioSystem::Release(AudioSource& s) {
  auto it = entries_.find(s.handle().index);
  if (it == entries_.end() || it->second.source.handle() != s.handle()) return;
  DropEntry(it->second);
  entries_.erase(it);
}

void AudioSystem::ClipChanged(AudioSource& s) {
  Entry* e = Find(s);
  if (!e || !e->main) return;
  // Read before the hold is dropped and the buffer replaced, since either step can make a playing
  // source look stopped.
  const bool wasPlaying = IsPlaying(s);
  AudioClip* clip = s.clip().Get();
  Hold(e->main, false);
  device_->SetBuffer(e->main, clip ? BufferFor(*clip) : BufferId{});
  e->mainClip = clip ? clip->handle() : HandleId{};
  if (wasPlaying && clip) Start(e->main);
}

void AudioSystem::Refresh(AudioSource& s) {
  if (Entry* e = Find(s)) ApplySettings(*e);
}

void AudioSystem::PlayOneShot(AudioSource& s, AudioClip& clip, float scale) {
  Entry& e = EntryFor(s);
  OneShot* slot = nullptr;
  for (OneShot& o : e.oneShots)
    if (!Held(o.voice) && device_->GetState(o.voice) == VoiceState::Stopped) {
      slot = &o;
      break;
    }
  if (!slot && static_cast<int>(e.oneShots.size()) < kOneShotVoices) {
    // If creation fails, slot stays null and the code below takes over a busy voice, if this
    // source has one.
    if (VoiceId v = device_->CreateVoice()) slot = &e.oneShots.emplace_back(OneShot{v, {}, 1.0f, 0});
  }
  if (!slot && !e.oneShots.empty()) {
    // Every voice is busy: the sound that started first gives way.
    slot = &*std::min_element(e.oneShots.begin(), e.oneShots.end(),
                              [](const OneShot& a, const OneShot& b) { return a.started < b.started; });
    Hold(slot->voice, false);
  }
  if (!slot) return;
  const BufferId buffer = BufferFor(clip);  // may rebind voices, so take it before writing the slot
  slot->clip = clip.handle();
  slot->scale = scale;
  // The counter only rises, so the lowest value marks the oldest sound: with six busy voices
  // numbered 4 to 9, number 4 gives way.
  slot->started = ++oneShotCounter_;
  device_->SetBuffer(slot->voice, buffer);
  device_->SetGain(slot->voice, GainOf(s, scale));
  device_->SetPitch(slot->voice, s.pitch());
  device_->SetLooping(slot->voice, false);
  ApplyPosition(e);
  Start(slot->voice);
}

bool AudioSystem::IsPlaying(const AudioSource& s) const {
  const Entry* e = Find(s);
  // Held voices are paused on the device but count as playing, so a global pause does not look
  // like the end of a sound.
  return e && e->main && (device_->GetState(e->main) == VoiceState::Playing || Held(e->main));
}

double AudioSystem::Time(const AudioSource& s) const {
  const Entry* e = Find(s);
  return e && e->main ? device_->GetTime(e->main) : 0.0;
}

void AudioSystem::SetTime(AudioSource& s, double seconds) {
  AudioClip* clip = s.clip().Get();
  if (!clip) return;
  Entry& e = EntryFor(s);
  // A time can only be set on a voice with the clip bound, so this prepares one even if the source
  // has never played.
  if (!e.main) e.main = device_->CreateVoice();
  if (!e.main) return;
  if (e.mainClip != clip->handle()) {
    device_->SetBuffer(e.main, BufferFor(*clip));
    e.mainClip = clip->handle();
  }
  device_->SetTime(e.main, seconds);
}

void AudioSystem::SetListener(AudioListener* listener, bool active) {
  if (active) listener_ = Ref<AudioListener>(listener);
  else if (listener_.Get() == listener) listener_ = nullptr;
}

// --- Per frame -----------------------------------------------------------------------------

void AudioSystem::EndFrame() {
  // Sources freed without being destroyed first (a torn-down scene) give their voices back.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source) {
      ++it;
      continue;
    }
    DropEntry(it->second);
    it = entries_.erase(it);
  }
  // Clips that were destroyed: their voices fall silent and their buffers are freed.
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    if (it->second.clip) {
      ++it;
      continue;
    }
    // Voices must let go of the buffer before it is destroyed on the next line.
    DetachClip(it->second.clip.handle());
    device_->DestroyBuffer(it->second.buffer);
    it = uploads_.erase(it);
  }
  // Objects and the listener may move each frame, so placed sources are updated here. Flat ones
  // already got a zero position when their settings were applied.
  for (auto& [index, e] : entries_)
    if (const AudioSource* s = e.source.Get(); s && s->spatialBlend() > 0.0f) ApplyPosition(e);
  // Unscaled time keeps the device clock on real time whatever the game's time scale.
  device_->Advance(engine_.time().unscaledDeltaTime());
}

}  // namespace engine
