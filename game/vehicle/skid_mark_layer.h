#pragma once
// Where wheels lay their skid marks; the scene's skid-mark renderer implements it.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace game {

class SkidMarkLayer : public engine::Component {
 public:
  // Continues the mark that ends in slot lastIndex (-1: starts a new one); returns the
  // slot of the new section, or -1 when nothing was laid. sideSlip is signed.
  virtual int AddSkidMark(const engine::Vector3& point, const engine::Vector3& normal, float intensity,
                          int lastIndex, float width, float sideSlip, float tint) = 0;
};

}  // namespace game
