#pragma once
// Ray-cast results and the layer masks that filter them.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/colliders.h"

namespace engine {

class RigidBody;

inline constexpr int kLayerCount = 32;  // an object's layer (0..31) is its collision group
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerIgnoreRaycast = 2;  // "ignore ray cast": outside the default ray mask

constexpr std::uint32_t LayerBit(int layer) {  // 0 for a layer outside 0..31
  return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~LayerBit(kLayerIgnoreRaycast);

// Rays longer than this are cut to it (float precision of the hit distance).
inline constexpr float kMaxRayDistance = 10000.0f;

// The nearest hit of a ray.
struct RaycastHit {
  Vector3 point{0.0f};   // world
  Vector3 normal{0.0f};  // unit, world; faces the ray's origin
  float distance = 0.0f; // metres from the origin along the ray
  Ref<Collider> collider;   // what was hit; leads to its object and components
  Ref<RigidBody> rigidbody; // the body the collider belongs to; null for a static collider
};

}  // namespace engine
