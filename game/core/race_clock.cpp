/*
 * Measures a race in game time and fades time scale and master volume together over one second of
 * real time. Pause and Resume just note the moment; Update does the fading on the following
 * frames, its direction chosen by IsPaused.
 */
#include "game/core/race_clock.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace game {

engine::Ref<RaceClock> RaceClock::current;

float RaceClock::GameTime() const { return static_cast<float>(engine().time().time()); }
float RaceClock::FrameTime() const { return static_cast<float>(engine().time().deltaTime()); }
float RaceClock::RealTime() const { return static_cast<float>(engine().time().realtimeSinceStartup()); }

float RaceClock::ElapsedRaceTime() const {
  if (!HasStarted()) return 0.0f;
  if (HasFinished()) return finishTime - startTime;
  return GameTime() - startTime;
}

void RaceClock::Pause() {
  pauseTime = GameTime();
  // Real time drives the fade, because game time slows down with the scale being changed and would
  // never complete it.
  fadeStart = RealTime();
}

void RaceClock::Resume() {
  pauseTime = 0.0f;
  fadeStart = RealTime();
}

void RaceClock::Start() {
  current = this;
  startTime = finishTime = pauseTime = pausedDuration = fadeStart = 0.0f;
}

void RaceClock::Update() {
  if (IsPaused()) pausedDuration += FrameTime();
  if (fadeStart == 0.0f) return;
  const float since = RealTime() - fadeStart;
  float t = std::clamp(since, 0.0f, 1.0f);
  if (IsPaused()) t = 1.0f - t;
  engine().time().SetTimeScale(t);
  if (auto* audio = engine().GetSystem<engine::AudioSystem>()) audio->SetMasterVolume(t);
  // This comes after the scale and volume were set with t clamped, so the fade ends on exactly 0
  // or 1.
  if (since > 1.0f) fadeStart = 0.0f;
}

void RaceClock::OnDestroy() {
  if (current.Get() == this) current = nullptr;
}

}  // namespace game
