#pragma once
// RaceClock: the race scene's clock (start, finish, pause) and the one-second slow-down
// of game time and sound when the game pauses or resumes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class RaceClock : public engine::Component {
  CS_COMPONENT(RaceClock)
 public:
  static engine::Ref<RaceClock> current;

  // Game-time seconds; 0 means "not yet" (game time is above 0 during a race).
  float startTime = 0.0f;
  float finishTime = 0.0f;
  float pauseTime = 0.0f;
  float pausedDuration = 0.0f;
  float fadeStart = 0.0f;  // real time the current fade began; 0 = none

  float GameTime() const;
  float FrameTime() const;  // last frame's length in game time
  float RealTime() const;  // seconds since start-up, unscaled

  void StartClock() { startTime = GameTime(); }
  void StopClock() { finishTime = GameTime(); }
  bool HasStarted() const { return startTime != 0.0f; }
  bool HasFinished() const { return finishTime != 0.0f; }
  bool IsRunning() const { return HasStarted() && !HasFinished(); }
  bool IsPaused() const { return pauseTime != 0.0f; }
  float ClockNow() const { return finishTime != 0.0f ? finishTime : GameTime(); }
  float ElapsedRaceTime() const;
  void Pause();
  void Resume();

  void Start() override;  // becomes current, all times 0
  void Update() override;  // the pause fade: time scale and listener volume
  void OnDestroy() override;
};

}  // namespace game
