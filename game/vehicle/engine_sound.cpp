/*
 * Plays an engine as a few voices shared out among many clips, each clip covering a band of the
 * input value. Every physics step reads the inputs, works out clip, volume and pitch per voice in
 * ComputeVoices, and hands them to the sources in ApplyVoices; the arrays voiceClip, voiceVolume
 * and voicePitch link the two halves. EngineSoundTuner edits the same bands by hand: BuildMarkers
 * lays them out as child objects, and ReadMarkers turns the marker positions back into bands,
 * pitch ranges and fade points.
 */
#include "game/vehicle/engine_sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigid_body.h"
#include "game/core/text_table.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

namespace {

// Gives null outside the list, which lets the optional per-clip lists be shorter than the clips.
template <class T>
const T* At(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

// One ramp of the trapezoid; a ramp of no length (or pointing the wrong way) is no ramp at all,
// where the plain formula would give infinity or silence the clip.
float Ramp(float x, float edge, float inner) {
  // Serves both sides of the band. Rising from 1000 to 2000, x = 1500 gives 0.5; falling from an
  // inner point of 3000 to an edge of 4000, x = 3500 gives -500 / -1000, again 0.5.
  const float length = inner - edge;
  if (!(std::fabs(length) > 0.0f)) return 1.0f;
  const float r = (x - edge) / length;
  return r < 0.0f ? 1.0f : r;
}

}  // namespace

// --- EngineSound ------------------------------------------------------------------------

void EngineSound::Start() {
  voiceCount = std::max(voiceCount, 0);
  voices.clear();
  for (int i = 0; i < voiceCount; ++i) {
    auto* s = gameObject().AddComponent<engine::AudioSource>();
    s->SetLoop(!oneShot);
    // A source stays disabled until ApplyVoices finds an audible clip for its voice.
    s->SetEnabled(false);
    voices.emplace_back(s);
  }
  voiceVolume.assign(static_cast<size_t>(voiceCount), 0.0f);
  voicePitch.assign(static_cast<size_t>(voiceCount), 1.0f);
  // Also gives voiceClip its size, which ComputeVoices and ApplyVoices index by voice.
  ClearVoices();

  const SoundNameLink link = LinkFromName(gameObject().name());
  if (link.core) coreLink = gameObject().GetComponentInParent<VehiclePhysics>();
  if (link.body) bodyLink = gameObject().GetComponentInParent<engine::RigidBody>();
}

void EngineSound::FixedUpdate() {
  // Saved before the inputs are read, so a one-shot works with the value of the step before.
  previousValue = value;
  ReadInputs();
  ComputeVoices(oneShot ? previousValue : value);
  ApplyVoices(engine().time().physicsTime());
}

void EngineSound::ReadInputs() {
  if (const VehiclePhysics* core = coreLink.Get()) {
    value = remapValue ? core->engineRpm * valueRemap.x + valueRemap.y : core->engineRpm;
    // The rate is an amount per physics step, not per second: 0.1 takes ten steps from 0 to full
    // throttle. A rate of 0 follows the throttle directly.
    load = loadRate.x != 0.0f ? engine::MoveTowards(load, core->throttle, loadRate.x) : core->throttle;
  } else if (const engine::RigidBody* body = bodyLink.Get()) {
    value = engine::Magnitude(body->velocity());
  }
}

void EngineSound::ClearVoices() {
  voiceClip.assign(static_cast<size_t>(std::max(voiceCount, 0)), -1);
  lastVoice = -1;
}

float EngineSound::BandFade(float x, Vector2 band, Vector2 fade) {
  // Both ends are open, and NaN fails the test, so such an input is silent.
  if (!(x > band.x && x < band.y)) return 0.0f;
  // The lower of the two ramps wins, capped at 1 between the fade points.
  return std::max(0.0f, std::min({Ramp(x, band.x, fade.x), Ramp(x, band.y, fade.y), 1.0f}));
}

void EngineSound::ComputeVoices(float x) {
  ClearVoices();
  voiceVolume.resize(voiceClip.size(), 0.0f);
  voicePitch.resize(voiceClip.size(), 1.0f);
  std::fill(voiceVolume.begin(), voiceVolume.end(), 0.0f);

  valueVolume = CurveLookup(volumeByValue, x);
  // In this mode the value's volume scales the load before the lookup: 0.5 at load 0.8 reads the
  // load curve at 0.4. Otherwise the two curve results are multiplied.
  if (loadOfValueVolume) {
    loadVolume = CurveLookup(volumeByLoad, valueVolume * load);
    volume = loadVolume * masterVolume;
  } else {
    loadVolume = CurveLookup(volumeByLoad, load);
    volume = loadVolume * valueVolume * masterVolume;
  }

  const int clipCount = static_cast<int>(std::min(clips.size(), valueBands.size()));
  // Voices are given out in clip order. When more bands overlap at x than there are voices, the
  // later clips go unheard.
  for (int i = 0; i < clipCount && lastVoice + 1 < voiceCount; ++i) {
    const Vector2 band = valueBands[static_cast<size_t>(i)];
    if (!(x > band.x && x < band.y)) continue;
    const Vector2* fade = At(fadePoints, i);
    // Without fade points the band stands in for them, both ramps have no length, and the clip
    // plays at full level across its band.
    const float f = BandFade(x, band, fade ? *fade : band);
    float pitch = 1.0f;
    if (pitchByReference) {
      const float* ref = At(referenceValues, i);
      if (ref && *ref > 0.0f) pitch = x / *ref;
    } else if (const Vector2* range = At(pitchRanges, i)) {
      // The open band test above guarantees a width greater than 0 here. A range of 0.8 to 1.2
      // over the band 1000 to 3000 gives pitch 1.0 at 2000.
      pitch = engine::LerpUnclamped(range->x, range->y, (x - band.x) / (band.y - band.x));
    }
    ++lastVoice;
    voiceClip[static_cast<size_t>(lastVoice)] = i;
    voiceVolume[static_cast<size_t>(lastVoice)] = volume * f;
    voicePitch[static_cast<size_t>(lastVoice)] = pitch;
  }
}

void EngineSound::ApplyVoices(double physicsTime) {
  bool fired = false;
  // The latch is updated ahead of the blocking test, so a volume that drops to zero while the clip
  // still plays re-arms the trigger.
  if (oneShot) {
    if (volume > 0.0f && !triggerLatched) fired = true;
    if (!(volume > 0.0f)) triggerLatched = false;
  }
  // Returning here leaves the sources untouched, so a running one-shot is neither disabled nor
  // retuned before its length has passed.
  if (physicsTime < blockedUntil) return;

  for (size_t i = 0; i < voices.size() && i < voiceClip.size(); ++i) {
    engine::AudioSource* source = voices[i].Get();
    if (!source) continue;
    const int clipIndex = voiceClip[i];
    // The index test guards the clip lookup below, since -1 marks a voice without a clip.
    const bool active = clipIndex >= 0 && voiceVolume[i] > audibleThreshold;
    source->SetEnabled(active);
    if (!active) continue;
    const engine::Ref<engine::AudioClip>& clip = clips[static_cast<size_t>(clipIndex)];
    // A new clip restarts a playing source; a one-shot still playing out keeps its own.
    if (!oneShot || !source->isPlaying()) source->SetClip(clip);
    source->SetPitch(voicePitch[i]);
    source->SetVolume(voiceVolume[i]);
    if (!source->isPlaying() && (fired || !oneShot)) {
      source->Play();
      if (oneShot) {
        triggerLatched = true;
        blockedUntil = physicsTime + (clip ? clip->length() : 0.0);
      }
    }
  }
}

void EngineSound::RemapRefs(engine::RefRemapper& r) {
  for (auto& c : clips) r(c);
  for (auto& v : voices) r(v);
  r(coreLink);
  r(bodyLink);
}

// --- EngineSoundTuner -------------------------------------------------------------------

void EngineSoundTuner::BuildMarkers() {
  EngineSound* t = target.Get();
  if (!t) return;
  const std::vector<engine::GameObject*> children = gameObject().children();
  // Clears all children of this object, not just earlier markers, so nothing else should be
  // parented here.
  for (engine::GameObject* c : children) engine().Destroy(c);
  referenceMarkers.clear();
  lowMarkers.clear();
  highMarkers.clear();

  // The upper end of the last band becomes the scale: with a top of 8000, a value of 2000 sits at
  // x = 0.25, and ReadMarkers multiplies by the same top to get it back.
  top = t->valueBands.empty() ? 0.0f : t->valueBands.back().y;
  const int n = static_cast<int>(t->clips.size());
  // An empty or zero range puts the markers at x = 0 instead of dividing by zero.
  auto scaled = [&](float v) { return engine::SafeDivide(v, top, 0.0f); };
  const std::string prefix = TextTable::Text(sound_text::kMarkerPrefix);
  auto marker = [&](int i, int suffix, float v) {
    engine::GameObject* m = engine().CreateObject(prefix + std::to_string(i) + TextTable::Text(suffix), &gameObject());
    m->transform().SetLocalPosition(Vector3(scaled(v), 0.0f, static_cast<float>(i) / static_cast<float>(n)));
    return engine::Ref<engine::GameObject>(m);
  };
  for (int i = 0; i < n; ++i) {
    const float* ref = At(t->referenceValues, i);
    const Vector2* band = At(t->valueBands, i);
    referenceMarkers.push_back(marker(i, sound_text::kReferenceMarker, ref ? *ref : 0.0f));
    lowMarkers.push_back(marker(i, sound_text::kLowMarker, band ? band->x : 0.0f));
    highMarkers.push_back(marker(i, sound_text::kHighMarker, band ? band->y : 0.0f));
  }
  engine::GameObject* v = engine().CreateObject(TextTable::Text(sound_text::kValueMarker), &gameObject());
  v->transform().SetLocalPosition(Vector3(scaled(t->value), 0.0f, n > 0 ? -1.0f / static_cast<float>(n) : -1.0f));
  valueMarker = v;
}

void EngineSoundTuner::ReadMarkers() {
  EngineSound* t = target.Get();
  if (!t || !(top > 0.0f) || !std::isfinite(top)) return;
  const size_t n = referenceMarkers.size();
  // All markers are checked before the first write, so a deleted one leaves the target's settings
  // as they were, not half updated.
  if (n == 0 || lowMarkers.size() != n || highMarkers.size() != n || !valueMarker) return;
  for (size_t i = 0; i < n; ++i)
    if (!referenceMarkers[i] || !lowMarkers[i] || !highMarkers[i]) return;

  t->referenceValues.resize(n, 0.0f);
  t->valueBands.resize(n, Vector2(0.0f));
  t->pitchRanges.resize(n, Vector2(1.0f));
  t->fadePoints.resize(n, Vector2(0.0f));
  for (size_t i = 0; i < n; ++i) {
    const float ref = top * referenceMarkers[i]->transform().localPosition().x;
    const Vector2 band(top * lowMarkers[i]->transform().localPosition().x,
                       top * highMarkers[i]->transform().localPosition().x);
    t->referenceValues[i] = ref;
    t->valueBands[i] = band;
    // Matches pitch by reference: band 1000 to 3000 with reference 2000 gives 0.5 to 1.5, which
    // interpolates to exactly 1 at 2000.
    if (ref != 0.0f) t->pitchRanges[i] = band / ref;  // a reference at 0 keeps the last range
  }
  // Needs a second pass because a fade point depends on the bands on both sides, which must all be
  // read first.
  for (size_t i = 0; i < n; ++i) {
    const Vector2 band = t->valueBands[i];
    // Each clip reaches full level where its neighbour's band ends. For bands 0 to 3000, 2000 to
    // 5000 and 4000 to 8000, the middle one gets 3000 and 4000, so it rises over 2000 to 3000
    // while the first falls. The outer ends have no neighbour and use a ramp one unit long.
    t->fadePoints[i] = Vector2(i == 0 ? band.x + 1.0f : t->valueBands[i - 1].y,
                               i + 1 == n ? band.y - 1.0f : t->valueBands[i + 1].x);
  }
  // Lets the value marker drive a sound that has no partner; with one, the next ReadInputs
  // replaces it.
  t->value = top * valueMarker->transform().localPosition().x;
}

void EngineSoundTuner::RemapRefs(engine::RefRemapper& r) {
  r(target);
  for (auto& m : referenceMarkers) r(m);
  for (auto& m : lowMarkers) r(m);
  for (auto& m : highMarkers) r(m);
  r(valueMarker);
}

}  // namespace game
