/*
 * Places the camera in two passes per physics step: first straight behind the car along its travel
 * direction, then behind it as seen from the camera's own smoothed rotation, with positionFollow
 * blending the two. The extra distance and the last speed carry over between steps, so a change of
 * speed can stretch or shorten the trail. ResetBehindCar clears both.
 */
#include "game/vehicle/chase_camera.h"

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

bool ChaseCamera::TravelDirection(Vector3& dir, float& speed) const {
  if (!target || !targetBody) return false;
  const Vector3 v = targetBody->velocity();
  speed = engine::Magnitude(v);
  dir = v / std::max(1.0f, speed);
  if (speed < 1.0f) {
    dir = target->transform().forward();
    speed = 1.0f;
  }
  return true;
}

void ChaseCamera::FollowStep() {
  Vector3 dir;
  float s;
  if (!TravelDirection(dir, s)) return;
  if (lookBack) dir = -dir;
  const Vector3 carPos = target->transform().position();
  const Vector3 forward = target->transform().forward();

  // Uses the speed of the step before, so previousSpeed may be replaced only after this. With
  // accelDistance 2, accelSmoothing 0.1 and 0.5 m/s gained, the distance moves from 0 to 0.1 m.
  extraDistance = engine::Lerp(extraDistance, (s - previousSpeed) * accelDistance, accelSmoothing);
  const Vector3 first = carPos - dir * (extraDistance + distance) + engine::kVectorUp * height;
  transform().SetPosition(first);

  const Vector3 n = engine::Normalize(dir);
  // The dot product carries its sign into the forward term: driving straight gives twice forward,
  // reversing twice backward, and a pure sideways slide leaves the travel direction alone.
  const Vector3 look = n + forward * glm::dot(n, forward) + engine::kVectorUp * (extraDistance * lookDown);
  const Quaternion wanted = engine::LookRotation(look, engine::kVectorUp);
  const Quaternion current = transform().rotation();
  const Quaternion turned = engine::RotateTowards(current, wanted, 2.5f * turnRate);
  const Quaternion rotation = engine::Nlerp(current, turned, rotationFollow);
  transform().SetRotation(rotation);

  // Built from the rotation just set, so the car keeps its place in the view when positionFollow
  // is 1.
  const Vector3 second = carPos + rotation * Vector3(0.0f, height, -(extraDistance + distance));
  transform().SetPosition(engine::Lerp(first, second, positionFollow));
  previousSpeed = s;
}

void ChaseCamera::ResetBehindCar() {
  Vector3 dir;
  float s;
  if (!TravelDirection(dir, s)) return;
  const Vector3 forward = target->transform().forward();
  extraDistance = 0.0f;
  const Vector3 n = engine::Normalize(dir);
  const Quaternion rotation = engine::LookRotation(n + forward * glm::dot(n, forward), engine::kVectorUp);
  transform().SetPositionAndRotation(target->transform().position() + rotation * Vector3(0.0f, height, -distance),
                                     rotation);
  previousSpeed = 0.0f;
}

}  // namespace game
