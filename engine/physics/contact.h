#pragma once
// What the contact calls (OnContactBegin / Stay / End) carry, seen from the receiving object.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"

namespace engine {

// One touching point of a contact.
struct ContactPoint {
  Vector3 point{0.0f};     // world, on the other collider's surface
  Vector3 normal{0.0f};    // unit, world; points from the other object toward the receiver
  float separation = 0.0f; // metres; negative while the two overlap
};

// A contact between the receiver's body (or static collider) and another one. After each
// integration: ContactBegin in the first step the two touch, ContactStay in every later step
// while they still do, ContactEnd in the first step they no longer do (also when the partner
// is disabled or destroyed). Sent to the enabled components of the objects that carry both
// bodies (or the static collider), the older party first. Valid during the call only.
struct ContactInfo {
  Ref<Collider> otherCollider;  // the other side's collider that touches
  Ref<GameObject> otherObject;  // the object carrying the other body, or the other static collider
  Ref<RigidBody> otherBody;     // null when the other side is static
  Ref<Collider> thisCollider;   // the receiver's own collider that touches
  // The receiver's velocity minus the other's (centres of mass, world, m/s), both read before
  // the step's integration: on ContactBegin this is the speed of the impact. On ContactEnd it
  // is that of the last step they touched.
  Vector3 relativeVelocity{0.0f};
  std::vector<ContactPoint> points;  // empty on ContactEnd
  Vector3 impulse{0.0f};             // N·s the step's contact solving applied to the receiver; 0 on End
};

}  // namespace engine
