#pragma once
// SmoothFollowCamera: trails a rigid body from behind and above, turning smoothly toward its
// heading (or its direction of travel) and pulling back as it accelerates.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {
class RigidBody;
}

namespace game {

class SmoothFollowCamera : public engine::Component {
  CS_COMPONENT(SmoothFollowCamera)
 public:
  engine::Ref<engine::GameObject> target;    // none: the body's object
  engine::Ref<engine::RigidBody> targetBody;  // none: any rigid body in the scene
  float distance = 20.0f;            // behind the target, m
  float height = 5.0f;               // above the target, m
  float heightDamping = 2.0f;        // height follow rate per second
  float lookHeight = 0.0f;           // height above the target to look at, m
  float rotationSmoothTime = 0.3f;   // s
  float distanceSmoothTime = 0.0f;   // s; 0 follows at once
  float accelerationDistance = 0.0f; // extra distance per (m/s^2)^3 of forward acceleration
  engine::Vector3 lookOffset{0.0f};
  bool followVelocity = false;       // turn toward the travel direction
  float velocityBlend = 1.0f;        // 0 = travel direction, 1 = target heading

  void Start() override;
  void FixedUpdate() override;

  float currentDistance() const { return currentDistance_; }

  void RemapRefs(engine::RefRemapper& r) override {
    r(target);
    r(targetBody);
  }

 private:
  bool SetUp();  // false: no body anywhere, and the component switched itself off

  float currentDistance_ = -1.0f;  // < 0 until the first step starts it at `distance`
  float distanceVelocity_ = 0.0f;
  float headingVelocity_ = 0.0f;
  engine::Vector3 previousVelocity_{0.0f};
};

}  // namespace game
