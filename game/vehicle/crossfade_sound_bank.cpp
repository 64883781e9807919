/*
 * Keeps one source per clip and moves volume between them as an input changes. CrossfadeSound
 * reads its input from the partner its object's name selects, or uses the value and load set from
 * outside when it has none, and then scales the clip weights by a table gain. WheelSkidSound does
 * the same for a list of wheel inputs and averages the results. Both create their sources in
 * Start, so clips and reference values have to be in place by then.
 */
#include "game/vehicle/crossfade_sound_bank.h"

#include <algorithm>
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

// One looping (or one-shot) source per clip, silent; looping ones start at once.
std::vector<engine::Ref<engine::AudioSource>> CreateBankSources(engine::GameObject& object,
                                                                const std::vector<engine::Ref<engine::AudioClip>>& clips,
                                                                size_t count, bool loop) {
  std::vector<engine::Ref<engine::AudioSource>> out;
  for (size_t i = 0; i < count && i < clips.size(); ++i) {
    auto* s = object.AddComponent<engine::AudioSource>();
    // The volume is zeroed before Play, so a loop stays unheard until the first step sets its
    // level.
    s->SetVolume(0.0f);
    s->SetClip(clips[i]);
    s->SetLoop(loop);
    if (loop) s->Play();
    out.emplace_back(s);
  }
  return out;
}

}  // namespace

std::vector<float> ReferencesFromClipNames(const std::vector<engine::Ref<engine::AudioClip>>& clips) {
  const std::string separators = TextTable::Text(sound_text::kNameSeparators);
  std::vector<float> refs;
  refs.reserve(clips.size());
  // A missing clip still takes a place, which keeps the references lined up with the clips by
  // index.
  for (const auto& c : clips) refs.push_back(c ? ReferenceFromClipName(c->name(), separators) : 0.0f);
  return refs;
}

// --- CrossfadeSound ---------------------------------------------------------------------

void CrossfadeSound::Start() {
  const SoundNameLink link = LinkFromName(gameObject().name());
  // When a name selects both partners, Step takes the core and ignores the body.
  if (link.core) coreLink = gameObject().GetComponentInParent<VehiclePhysics>();
  if (link.body) bodyLink = gameObject().GetComponentInParent<engine::RigidBody>();
  if (referenceValues.empty()) referenceValues = ReferencesFromClipNames(clips);
  // Limited to the shorter list, so a source's index is also valid in referenceValues.
  sources = CreateBankSources(gameObject(), clips, std::min(clips.size(), referenceValues.size()), !oneShot);
}

void CrossfadeSound::Update() {
  const engine::Time& t = engine().time();
  Step(t.gameTime(), static_cast<float>(t.deltaTime()));
}

void CrossfadeSound::Step(double now, float dt) {
  // While a one-shot plays out, the whole step is skipped: input, load, volumes and latch keep
  // their last state.
  if (now < blockedUntil) return;
  if (const VehiclePhysics* core = coreLink.Get()) {
    value = core->engineRpm;
    // With a rise rate of 2 and a frame of 0.02 s, the load climbs by at most 0.04 towards the
    // throttle.
    if (loadRiseRate != 0.0f && loadFallRate != 0.0f) {
      const float target = core->throttle;
      load = engine::MoveTowards(load, target, dt * (target > load ? loadRiseRate : loadFallRate));
    } else {
      load = core->throttle;
    }
  } else if (const engine::RigidBody* body = bodyLink.Get()) {
    value = engine::Magnitude(body->velocity());
  }
  // A one-shot is judged by the value of the frame before, whereas the range test below looks at
  // the current one.
  const float x = oneShot ? previousValue : value;

  // Written as a negated range test so that a NaN value is muted too. The return leaves
  // previousValue and the latch untouched.
  if (muteOutsideRange && !(value >= minValue && value <= maxValue)) {
    for (auto& s : sources)
      if (s) s->SetVolume(0.0f);
    return;
  }

  const float d = NormaliseInRange(x, minValue, maxValue);
  // For a table of (0.2, 0.6, 0.4, 1.0) with d and load both 0.5, the two rows give 0.4 and 0.7,
  // and the gain is 0.55.
  gain = TableGain(volumeTable, d, load);
  const size_t n = sources.size();
  CrossfadeWeightsInto(std::span<const float>(referenceValues).first(std::min(n, referenceValues.size())), x, weights);
  pitches.assign(n, 1.0f);

  bool fired = false;
  const float level = gain * masterVolume;
  if (oneShot) {
    // The latch makes a one-shot fire once per rise above zero; the level has to return to zero
    // before it can fire again.
    if (level > 0.0f && !triggerLatched) fired = true;
    if (!(level > 0.0f)) triggerLatched = false;
  }
  for (size_t i = 0; i < n; ++i) {
    engine::AudioSource* s = sources[i].Get();
    if (!s) continue;
    const float v = level * weights[i];
    s->SetVolume(v);
    if (varyPitch) {
      if (!pitchRanges.empty()) {
        pitches[i] = engine::Lerp(pitchRanges[0].x, pitchRanges[0].y, d);
      } else {
        const float ref = referenceValues[i];
        // An input of 3000 over a reference of 2000 plays the clip at pitch 1.5.
        pitches[i] = ref > 0.0f ? x / ref : 1.0f;  // a reference of 0 has no pitch to scale
      }
      s->SetPitch(pitches[i]);
    }
    if (fired && s->volume() > 0.0f) {
      s->Play();
      // Latched only when a source really starts, so a trigger that finds all clips silent stays
      // pending.
      triggerLatched = true;
      const engine::AudioClip* c = s->clip().Get();
      blockedUntil = now + (c ? c->length() : 0.0);
    }
  }
  previousValue = value;
}

void CrossfadeSound::RemapRefs(engine::RefRemapper& r) {
  for (auto& c : clips) r(c);
  for (auto& s : sources) r(s);
  r(coreLink);
  r(bodyLink);
}

// --- WheelSkidSound ---------------------------------------------------------------------

void WheelSkidSound::Start() {
  if (referenceValues.empty()) referenceValues = ReferencesFromClipNames(clips);
  sources = CreateBankSources(gameObject(), clips, std::min(clips.size(), referenceValues.size()), true);
}

void WheelSkidSound::Step() {
  // Without wheels the sources keep their last volumes, and the division by the wheel count below
  // is not reached.
  if (wheelInputs.empty()) return;
  const size_t n = sources.size();
  const std::span<const float> refs = std::span<const float>(referenceValues).first(std::min(n, referenceValues.size()));
  levels.assign(n, 0.0f);
  std::vector<float> w;
  for (const Vector2& wheel : wheelInputs) {
    const float v = wheel.x;
    const bool outside = !(v >= minValue && v <= maxValue);
    // A muted wheel adds nothing but still counts in the average.
    const float g = muteOutsideRange && outside ? 0.0f : TableGain(volumeTable, NormaliseInRange(v, minValue, maxValue), wheel.y);
    CrossfadeWeightsInto(refs, v, w);
    for (size_t i = 0; i < n; ++i) levels[i] += g * w[i];
  }
  // One wheel of four at level 0.8 with the others silent gives 0.2 at a master volume of 1.
  const float share = masterVolume / static_cast<float>(wheelInputs.size());
  for (size_t i = 0; i < n; ++i)
    if (engine::AudioSource* s = sources[i].Get()) s->SetVolume(levels[i] * share);
}

// Call this before Start, which builds the sources from the copied clips. Reference values that
// are still empty are then read from the clip names. Pitch, one-shot and load smoothing settings
// have no counterpart here and are not carried over.
void WheelSkidSound::CopySettingsFrom(const CrossfadeSound& tyre) {
  clips = tyre.clips;
  referenceValues = tyre.referenceValues;
  muteOutsideRange = tyre.muteOutsideRange;
  minValue = tyre.minValue;
  maxValue = tyre.maxValue;
  masterVolume = tyre.masterVolume;
  volumeTable = tyre.volumeTable;
}

void WheelSkidSound::RemapRefs(engine::RefRemapper& r) {
  for (auto& c : clips) r(c);
  for (auto& s : sources) r(s);
}

}  // namespace game
