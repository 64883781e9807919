/*
 * Plays short interface sounds through one audio source that survives scene changes. StartUp does
 * the setup once, from Start or from the first Play, whichever comes first: it replaces an older
 * player, adds the source and fills empty clip fields with generated tones. The volume is static,
 * so it can be set before a player exists and is applied when one starts.
 */
#include "game/core/sound_effect_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"

namespace game {

engine::Ref<SoundEffectPlayer> SoundEffectPlayer::current;
float SoundEffectPlayer::volume_ = 1.0f;

namespace {

constexpr int kRate = 48000;
constexpr float kPi = 3.14159265f;

// A short tone gliding from one pitch to another with a quick attack and decay.
std::shared_ptr<engine::AudioClip> Blip(const char* name, float fromHz, float toHz, float seconds, float level) {
  // At 48000 frames a second, 0.05 s makes 2400 frames.
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> samples(static_cast<std::size_t>(frames));
  float phase = 0.0f;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    // The phase is summed step by step because the pitch changes with each frame; this keeps the
    // wave continuous during the glide.
    phase += 2.0f * kPi * (fromHz + (toHz - fromHz) * t) / kRate;
    // Rises over the first fortieth of the tone (60 of 2400 frames) and falls with the square of
    // the time left, so the sound starts at zero and ends close to it, without a click.
    const float envelope = std::min(1.0f, t * 40.0f) * (1.0f - t) * (1.0f - t);
    samples[static_cast<std::size_t>(i)] = level * envelope * std::sin(phase);
  }
  return engine::AudioClip::FromSamples(name, samples, 1, kRate);
}

}  // namespace

void SoundEffectPlayer::SetVolume(float value) {
  volume_ = value;
  if (SoundEffectPlayer* player = current.Get())
    if (engine::AudioSource* s = player->source.Get()) s->SetVolume(value);
}

void SoundEffectPlayer::StartUp() {
  if (started) return;
  if (SoundEffectPlayer* older = current.Get(); older && older != this)
    older->engine().Destroy(&older->gameObject());
  current = this;
  engine::AudioSource* s = gameObject().AddComponent<engine::AudioSource>();
  s->SetVolume(volume_);
  // The pause fade lowers the listener; the pause menu's own clicks must still be heard.
  s->SetIgnoreListenerVolume(true);
  source = s;
  engine().KeepAcrossScenes(&gameObject());

  engine::Ref<engine::AudioClip>* clips[4] = {&buttonClip, &pageClip, &messageClip, &carSwitchClip};
  struct Sound {
    const char* name;
    float fromHz, toHz, seconds, level;
  };
  static constexpr Sound kSounds[4] = {{"ui_button", 1400, 1100, 0.05f, 0.5f},
                                       {"ui_page", 500, 900, 0.12f, 0.35f},
                                       {"ui_message", 880, 660, 0.2f, 0.4f},
                                       {"ui_car_switch", 300, 700, 0.15f, 0.35f}};
  for (int i = 0; i < 4; ++i) {
    // An authored clip is kept; a tone is made just for an empty field.
    if (*clips[i]) continue;
    const Sound& k = kSounds[i];
    builtIn_[i] = Blip(k.name, k.fromHz, k.toHz, k.seconds, k.level);
    *clips[i] = builtIn_[i].get();
  }
  started = true;
}

void SoundEffectPlayer::Play(const engine::Ref<engine::AudioClip>& clip) {
  // The clip is passed by reference, so when it is one of this player's own fields, StartUp can
  // still fill it before it is tested below.
  StartUp();
  if (engine::AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip);
}

void SoundEffectPlayer::OnDestroy() {
  // A player that was already replaced must not clear the reference to its successor.
  if (current.Get() == this) current = nullptr;
}

void SoundEffectPlayer::RemapRefs(engine::RefRemapper& r) {
  r(buttonClip);
  r(pageClip);
  r(messageClip);
  r(carSwitchClip);
  r(source);
}

}  // namespace game
