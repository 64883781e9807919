/*
 * Gives a tag its surface; null is accepted, while an unusable surface is refused and clears the
 * earlier one.
 */
#include "game/vehicle/surface_properties.h"

#include "engine/core/log.h"

namespace game {

bool SurfaceTag::SetSurface(SurfaceAsset s) {
  if (s && !s->IsUsable()) {
    engine::LogWarning("SurfaceTag: a surface needs positive peak and sliding grip; ignored");
    surface_.reset();
    return false;
  }
  surface_ = std::move(s);
  return true;
}

}  // namespace game
