#include "engine/core/time.h"

#include <cmath>

namespace engine {

bool Time::SetTimeScale(double scale) {
  if (!(scale >= 0.0) || !std::isfinite(scale)) return false;
  timeScale_ = scale;
  return true;
}

void Time::SetFixedDeltaTime(float dt) {
  if (dt > 0.0f && std::isfinite(dt)) fixedDeltaTime_ = static_cast<double>(dt);
}

}  // namespace engine
