/*
 * Moves the camera once per physics step to a place behind and above the target and turns it to
 * look there. Heading, height and distance are each smoothed on their own, then joined into one
 * position before the camera is aimed. The smoothing speeds, the distance and the last velocity
 * carry over between steps.
 */
#include "game/vehicle/smooth_follow_camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigid_body.h"

namespace game {

using engine::Vector3;

namespace {

// Rotation about up of a direction, degrees.
float HeadingOf(const Vector3& dir) { return std::atan2(dir.x, dir.z) * engine::kRad2Deg; }

}  // namespace

// Runs at every step as well as at the start, so a lost body is searched for again, and lookOffset
// is rewritten from lookHeight each time.
bool SmoothFollowCamera::SetUp() {
  lookOffset = Vector3(0.0f, lookHeight, 0.0f);
  if (!targetBody) targetBody = engine().FindFirst<engine::RigidBody>();
  if (!targetBody) {
    SetEnabled(false);
    return false;
  }
  if (!target) target = &targetBody->gameObject();
  return true;
}

void SmoothFollowCamera::Start() { SetUp(); }

void SmoothFollowCamera::FixedUpdate() {
  if (!SetUp()) return;
  const float dt = static_cast<float>(engine().time().deltaTime());
  engine::Transform& self = transform();
  const engine::Transform& t = target->transform();
  const Vector3 targetPos = t.position();
  const Vector3 velocity = targetBody->velocity();
  if (currentDistance_ < 0.0f) currentDistance_ = distance;

  const float wantedHeight = targetPos.y + height;
  float currentHeight = self.position().y;

  float wantedHeading = HeadingOf(t.forward());
  if (followVelocity) {
    const Vector3 dir = engine::Lerp(engine::Normalize(velocity), t.forward(), velocityBlend);
    // A body at rest with velocityBlend 0 gives no usable direction; the target's own heading then
    // stands.
    if (engine::Magnitude(dir) > 1e-5f) wantedHeading = HeadingOf(dir);
  }
  const float currentHeading = engine::SmoothDampAngle(self.eulerAngles().y, wantedHeading, headingVelocity_,
                                                       rotationSmoothTime, dt);
  // The rate times the step is the share of the gap closed: 2 per second at 0.02 s closes 4
  // percent.
  currentHeight = engine::Lerp(currentHeight, wantedHeight, heightDamping * dt);
  Vector3 position(targetPos.x, currentHeight, targetPos.z);

  // Forward acceleration along the camera's view pulls it back (the cube keeps the sign).
  const Vector3 accel = engine::SafeDivide(1.0f, dt, 0.0f) * (velocity - previousVelocity_);
  // The view direction is still that of the previous step. With accelerationDistance 0.01, an
  // acceleration of 5 adds 1.25 m and braking at 5 takes 1.25 m off.
  const float a = glm::dot(accel, self.forward());
  // A plain value, not an angle: a change of more than 180 m must not wrap.
  currentDistance_ = engine::SmoothDamp(currentDistance_, distance + a * a * a * accelerationDistance,
                                        distanceVelocity_, std::max(distanceSmoothTime, engine::kMinSmoothTime), dt);

  position += engine::EulerToQuaternion({0.0f, currentHeading, 0.0f}) * Vector3(0.0f, 0.0f, -currentDistance_);
  self.SetPosition(position);
  self.LookAt(targetPos + lookOffset, engine::kVectorUp);
  // Stored last, because the acceleration above needs the velocity of the step before.
  previousVelocity_ = velocity;
}

}  // namespace game
