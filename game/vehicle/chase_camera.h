#pragma once
// ChaseCamera: a viewpoint that trails the car along its direction of travel, every physics step.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {
class RigidBody;
}

namespace game {

class ChaseCamera : public engine::Component {
  CS_COMPONENT(ChaseCamera)
 public:
  engine::Ref<engine::GameObject> target;  // the car
  engine::Ref<engine::RigidBody> targetBody;
  float distance = 5.0f;         // behind the car, m
  float height = 1.0f;           // above the car, m
  float positionFollow = 1.0f;   // 0..1 toward the second position estimate each step
  float rotationFollow = 1.0f;   // 0..1 toward the turned rotation each step
  float turnRate = 1.0f;         // turns at most 2.5 * turnRate degrees a step
  float accelDistance = 0.0f;    // extra distance per m/s gained in one step
  float accelSmoothing = 0.0f;   // 0..1 blend for the extra distance
  float lookDown = 0.0f;         // view tip per metre of extra distance
  float extraDistance = 0.0f;    // state
  float previousSpeed = 0.0f;    // state
  bool lookBack = false;

  void FixedUpdate() override { FollowStep(); }
  void FollowStep();
  // Jumps to the rest pose behind the car, without smoothing.
  void ResetBehindCar();

  void RemapRefs(engine::RefRemapper& r) override {
    r(target);
    r(targetBody);
  }

 private:
  // Unit travel direction and speed; below 1 m/s the car's forward axis at speed 1.
  bool TravelDirection(engine::Vector3& dir, float& speed) const;
};

}  // namespace game
