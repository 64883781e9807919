#pragma once
// How the ground under a wheel behaves, and the tag that puts it on a collider.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// One kind of ground (road, verge, ...): a shared, read-only data asset.
struct SurfaceProperties {
  Vector3 grip{1.0f, 0.7f, 0.01f};  // x peak and y sliding grip factor; z unused
  float soundLevelA = 0.0f;         // surface sound A level per wheel on it
  float soundLevelB = 0.0f;
  float spareC = 0.0f;
  float spareD = 0.0f;
  Vector3 spareVector{0.0f};
  float spareE = 0.0f;
  float skidBase = 0.0f;        // skid-mark strength at zero slip
  float skidTint = 0.0f;        // tint the marks move toward on this ground
  float offTrackWeight = 1.0f;  // added to the wheels' off-track sum per wheel on it

  // The tyre model divides by both grip factors: zero, negative or NaN ones are refused.
  bool IsUsable() const { return grip.x > 0.0f && grip.y > 0.0f; }
};

using SurfaceAsset = std::shared_ptr<const SurfaceProperties>;

// The grip a wheel uses when its ground carries no tag.
inline constexpr Vector2 kUntaggedGrip{1.0f, 0.7f};

// Marks a ground collider's object with its surface.
class SurfaceTag : public engine::Component {
  CS_COMPONENT(SurfaceTag)

 public:
  SurfaceTag() = default;
  explicit SurfaceTag(SurfaceAsset s) { SetSurface(std::move(s)); }

  // Refuses (logs, and keeps none) a surface whose grip the tyres cannot use.
  bool SetSurface(SurfaceAsset s);
  const SurfaceAsset& surface() const { return surface_; }

 private:
  SurfaceAsset surface_;
};

}  // namespace game
