#pragma once
// SoundEffectPlayer: the interface sounds (button, page, message, car switch) at the
// player's volume; one for the whole run. It sits on an object of its own, because a
// newer player destroys the older one's object.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SoundEffectPlayer : public engine::Component {
  CS_COMPONENT(SoundEffectPlayer)
 public:
  static engine::Ref<SoundEffectPlayer> current;

  // The players' volume (the settings' musicVolume), 1 at start-up; also sets the current source's.
  static float Volume() { return volume_; }
  static void SetVolume(float value);

  // Authored clips; a clip left empty gets a small built-in sound at start-up.
  engine::Ref<engine::AudioClip> buttonClip;
  engine::Ref<engine::AudioClip> pageClip;
  engine::Ref<engine::AudioClip> messageClip;
  engine::Ref<engine::AudioClip> carSwitchClip;
  engine::Ref<engine::AudioSource> source;  // added to the object at start-up
  bool started = false;

  void Start() override { StartUp(); }
  void OnDestroy() override;
  void RemapRefs(engine::RefRemapper& r) override;

  void Play(const engine::Ref<engine::AudioClip>& clip);  // once, over earlier sounds
  void PlayButton() { Play(buttonClip); }
  void PlayPage() { Play(pageClip); }
  void PlayMessage() { Play(messageClip); }
  void PlayCarSwitch() { Play(carSwitchClip); }

 private:
  void StartUp();

  static float volume_;
  std::shared_ptr<engine::AudioClip> builtIn_[4];  // owners of the built-in sounds
};

}  // namespace game
