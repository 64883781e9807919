#pragma once
// The engine's clocks. All kept as doubles; every one of them starts above 0
// by the first frame's callbacks.
#include <cstdint>

namespace engine {

class Time {
 public:
  double realtimeSinceStartup() const { return realtime_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDelta_; }
  // Inside physics steps and contact calls these read the step's time and dt.
  double time() const { return inFixedStep_ ? physicsTime_ : gameTime_; }
  double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  double gameTime() const { return gameTime_; }
  double physicsTime() const { return physicsTime_; }
  double fixedDeltaTime() const { return fixedDeltaTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  double timeScale() const { return timeScale_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Refuses negative and NaN values (returns false).
  bool SetTimeScale(double scale);
  // The step length; 0.02 s in the game, changeable for tests only.
  void SetFixedDeltaTime(float dt);

  static constexpr double kMaxDeltaTime = 1.0 / 3.0;
  static constexpr int kMaxStepsPerFrame = 20;

 private:
  friend class Engine;
  double realtime_ = 0.0;
  double unscaledTime_ = 0.0;
  double unscaledDelta_ = 0.0;
  double gameTime_ = 0.0;
  double deltaTime_ = 0.0;
  double physicsTime_ = 0.0;
  double physicsLag_ = 0.0;  // game time that physics gave up on after a capped frame
  double fixedDeltaTime_ = static_cast<double>(0.02f);
  std::int64_t frameCount_ = 0;
  double timeScale_ = 1.0;
  bool inFixedStep_ = false;
};

}  // namespace engine
