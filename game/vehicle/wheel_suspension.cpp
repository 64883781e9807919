/*
 * Simulates the wheels in two passes that share per-wheel arrays. SetUpWheels must succeed first:
 * it measures the geometry from the placed wheels, and until then both passes return at once.
 * StepSuspension steers the pivots, casts a ray per wheel, runs SpringStep on the result and
 * pushes the body, leaving contact, slip and surface data behind. UpdateWheelSlip then combines
 * that data with the caller's spin rates and skid amounts to turn the wheels, lay marks and total
 * the sound levels.
 */
#include "game/vehicle/wheel_suspension.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/euler.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "game/vehicle/vehicle_physics.h"

namespace game {

using engine::kVectorUp;
using engine::Quaternion;

Vector2 WheelSuspension::AckermannAngles(float steerDegrees, float trackWidth, float wheelbase) {
  if (steerDegrees == 0.0f || wheelbase == 0.0f) return Vector2(0.0f);  // c = 1 / tan 0 is infinite
  const float c = 1.0f / std::tan(steerDegrees * engine::kDeg2Rad);
  const float k = 0.5f * trackWidth / wheelbase;
  return Vector2(std::atan(1.0f / (c + k)), std::atan(1.0f / (c - k))) * kDegreesPerRadian;
}

// The sign is opposite to the sideways velocity. For v = (0.3, 0, 0.4) at 0.5 m/s the angle
// against 1 m/s is 16.7 degrees, and the squared fade leaves -4.2. Rolling straight back gives
// half a turn, which the sine in UpdateWheelSlip removes.
float WheelSuspension::ContactSlipAngle(const Vector3& v, float contactSpeed) {
  if (contactSpeed == 0.0f) return 0.0f;
  // Below 1 m/s forward the angle uses 1 m/s, so a standing wheel's jitter stays small.
  const float vz = (v.z >= 0.0f ? 1.0f : -1.0f) * std::max(1.0f, std::fabs(v.z));
  const float fade = engine::Clamp01(contactSpeed);
  return fade * fade * -kDegreesPerRadian * std::atan2(v.x, vz);
}

// Reads the previous length from s and writes the new state back. The wheel index selects only the
// radius, and in.dt must be above zero.
void WheelSuspension::SpringStep(int wheel, const SpringInput& in, SpringState& s) const {
  if (in.hitDistance < 0.0f) {
    s.length = maxLength;  // in the air: the rest is kept for the landing
    s.springForce = 0.0f;
    s.grounded = false;
    return;
  }
  s.grounded = true;
  s.length = in.hitDistance - radius[static_cast<std::size_t>(wheel)];
  float bump = 0.0f;
  if (s.length < minLength) {
    s.length = minLength;
    // Each wheel takes a quarter of the body: falling at 2 m/s with 1200 kg and a 0.02 s step adds
    // 30000 N. A rising body adds nothing.
    bump = std::max(0.0f, -in.upSpeed) / in.dt * in.mass * 0.25f;  // stops the body's fall in one step
  } else if (s.length > maxLength) {
    s.length = maxLength;
    s.grounded = false;
  }
  // Positive while the spring shortens. It is taken after the length is clamped, so going past the
  // stops does not inflate the damper force.
  s.compressionSpeed = (s.prevLength - s.length) / in.dt;
  s.prevLength = s.length;
  // With the default settings a length of 0.244 is 20 percent compression, or 6000 N, and closing
  // at 0.5 m/s adds 1500 N. The outer max keeps a fast rebound from pulling the car down.
  s.springForce = std::max(0.0f, bump + springStiffness * std::max(0.0f, restLength - s.length) / restLength +
                                     damperRate * s.compressionSpeed);
}

void WheelSuspension::SetUpWheels() {
  engine::RigidBody* b = body.Get();
  const PerWheel<engine::Ref<engine::GameObject>> visible{frontLeftWheel, frontRightWheel, rearLeftWheel,
                                                          rearRightWheel};
  bool complete = b != nullptr;
  // Each wheel needs a parent because steering turns the parent, while spin and spring travel move
  // the wheel itself.
  for (const auto& v : visible) complete = complete && v && v->parent();
  if (!complete) {
    engine::LogWarning("WheelSuspension: needs a body and four wheels under pivots; left inert");
    return;
  }
  const engine::Transform& frame = b->transform();
  PerWheel<Vector3> world{};
  for (int i = 0; i < kWheelCount; ++i) {
    wheels[i] = visible[i];
    pivots[i] = visible[i]->parent();
    world[i] = visible[i]->transform().position();
  }
  // Stored in body space, so the wheels must already stand in their intended places on the body
  // when this runs.
  frontAxleCentreLocal = frame.InverseTransformPoint((world[FrontLeft] + world[FrontRight]) * 0.5f);
  rearAxleCentreLocal = frame.InverseTransformPoint((world[RearLeft] + world[RearRight]) * 0.5f);
  // Positive only when the front axle lies further along the body's z axis than the rear.
  wheelbase = frontAxleCentreLocal.z - rearAxleCentreLocal.z;
  frontTrack = glm::distance(world[FrontLeft], world[FrontRight]);
  rearTrack = glm::distance(world[RearLeft], world[RearRight]);
  trackWidth = (frontTrack + rearTrack) * 0.5f;
  minLength = restLength - travel;
  maxLength = restLength + travel;
  // The bicycle-model radius at full lock: wheelbase 2.5 at 30 degrees gives about 4.33 m.
  minTurnRadius = wheelbase / std::tan(maxSteerAngle * engine::kDeg2Rad);
  // The first step measures from here, not from the world origin.
  frontAxleCentre = frame.TransformPoint(frontAxleCentreLocal);
  rearAxleCentre = frame.TransformPoint(rearAxleCentreLocal);

  const float mass = b->mass();
  for (int i = 0; i < kWheelCount; ++i) {
    radius[i] = i < 2 ? frontWheelRadius : rearWheelRadius;
    length[i] = prevLength[i] = restLength;
    // The length at which one spring carries a quarter of the weight. For 1200 kg at the default
    // settings that is 2943 N, or 9.8 percent compression, so about 0.275 before the offset.
    staticLength[i] = restLength - restLength * (mass * 9.81f * 0.25f / springStiffness) - rideHeightOffset;
    // Without this the first step would measure a jump from the origin as a huge velocity.
    prevPosition[i] = pivots[i]->transform().position();
    lastMarkIndex[i] = -1;
  }
  wheelInertia = wheelMass * rearWheelRadius * rearWheelRadius;
  world_ = engine().GetSystem<engine::PhysicsWorld>();
  setUp_ = true;
}

// dt must be above zero, as velocities come from the change in position. The core's steerAngle is
// used as it stands at the call.
void WheelSuspension::StepSuspension(float dt) {
  engine::RigidBody* b = body.Get();
  engine::PhysicsWorld* world = world_;
  if (!setUp_ || !b || !world) return;
  const engine::Transform& frame = b->transform();
  frontAxleCentre = frame.TransformPoint(frontAxleCentreLocal);
  rearAxleCentre = frame.TransformPoint(rearAxleCentreLocal);

  const Vector2 front = AckermannAngles(steerAngle, trackWidth, wheelbase);
  const PerWheel<float> angles{front.x, front.y, 0.0f, 0.0f};
  offTrackSum = 0.0f;
  const Vector3 bodyVelocity = b->velocity();
  const float mass = b->mass();

  for (int i = 0; i < kWheelCount; ++i) {
    engine::GameObject* pivot = pivots[i].Get();
    if (!pivot) continue;
    engine::Transform& pt = pivot->transform();
    const Quaternion turn = angles[i] == 0.0f ? engine::kQuaternionIdentity : engine::AngleAxis(angles[i], kVectorUp);
    if (turn != pt.localRotation()) pt.SetLocalRotation(turn);  // unchanged: no write to report
    // Read after the pivot has turned, so localVelocity and the slip angle are in the steered
    // wheel's own axes.
    const Vector3 position = pt.position();
    const Quaternion pose = pt.rotation();
    velocity[i] = (position - prevPosition[i]) / dt;
    localVelocity[i] = glm::inverse(pose) * velocity[i];
    contactSpeed[i] = glm::length(velocity[i]);
    rollingSpeed[i] = localVelocity[i].z / radius[i];
    slipAngle[i] = ContactSlipAngle(localVelocity[i], contactSpeed[i]);

    const Vector3 up = pose * kVectorUp;
    // The ray starts staticLength above the pivot, so the hit distance less the radius is the
    // spring length directly.
    const std::optional<engine::RaycastHit> ray = world->Raycast(
        position + up * staticLength[i], -up, maxLength + radius[i], engine::kDefaultRaycastLayers, b);
    SpringState s{length[i], prevLength[i], compressionSpeed[i], springForce[i], false};
    SpringStep(i, {ray ? ray->distance : -1.0f, glm::dot(bodyVelocity, up), mass, dt}, s);
    length[i] = s.length;
    springForce[i] = s.springForce;
    grounded[i] = s.grounded;
    // On a miss the hit, surface, prevLength and upAlignment keep their last values, so readers
    // must check grounded or the zero spring force.
    if (ray) {
      hit[i] = {ray->point, ray->normal, ray->distance, ray->collider};
      compressionSpeed[i] = s.compressionSpeed;
      prevLength[i] = s.prevLength;
      upAlignment[i] = glm::dot(up, kVectorUp);
      // The push is along world up even when the car leans, so the springs add no sideways force.
      b->AddForceAtPosition(kVectorUp * springForce[i], position);
      const SurfaceAsset& ground = SurfaceOf(i, ray->collider);
      if (surface[i] != ground) surface[i] = ground;
      if (surface[i]) offTrackSum += surface[i]->offTrackWeight;
    }
    if (engine::GameObject* wheel = wheels[i].Get()) {
      // At static length the wheel sits on its pivot; compressing 0.05 further raises it by 0.05.
      const Vector3 drop{0.0f, staticLength[i] - length[i], 0.0f};
      if (drop != wheel->transform().localPosition()) wheel->transform().SetLocalPosition(drop);
    }
    prevPosition[i] = position;
  }
  if (engine::GameObject* sw = steeringWheel.Get())
    sw->transform().SetLocalRotation(engine::AngleAxis(steerAngle * steeringWheelRatio, kVectorUp));
}

const SurfaceAsset& WheelSuspension::SurfaceOf(int wheel, const engine::Ref<engine::Collider>& collider) {
  // Static, so the reference returned for untagged ground stays valid after the call.
  static const SurfaceAsset kNone;
  TagCache& cache = tagCache_[static_cast<std::size_t>(wheel)];
  // The same ground as last step: no search through its components.
  if (!(collider == cache.collider) || !cache.tag) {
    const engine::Collider* c = collider.Get();
    cache.collider = collider;
    // Ground without a tag is searched again at each call, since an empty tag does not count as
    // cached.
    cache.tag = c ? c->gameObject().GetComponent<SurfaceTag>() : nullptr;
  }
  const SurfaceTag* tag = cache.tag.Get();
  return tag ? tag->surface() : kNone;
}

void WheelSuspension::UpdateWheelSlip(float dt, const PerWheel<float>& spinRatesIn, const PerWheel<float>& skidAmounts,
                                      const PerWheel<float>& markWidths) {
  if (!setUp_) return;
  // Five units per second, so a blend goes from 0 to 1 in 0.2 s.
  const float maxDelta = 5.0f * dt;
  const engine::RigidBody* b = body.Get();
  const Vector3 bodyVelocity = b ? b->velocity() : Vector3(0.0f);
  SkidMarkLayer* marks = skidMarks.Get();
  Vector2 sum{0.0f};
  Vector2 levels{0.0f};
  for (int i = 0; i < kWheelCount; ++i) {
    spinRates[i] = spinRatesIn[i];
    spinAngle[i] += spinRates[i] * dt;
    if (engine::GameObject* wheel = wheels[i].Get())
      wheel->transform().SetLocalRotation(glm::angleAxis(spinAngle[i], engine::kVectorRight));  // radians, unit axis

    const Vector2 target = grounded[i] && skidAmounts[i] > 0.05f ? Vector2(skidAmounts[i], 1.0f) : Vector2(0.0f);
    slipBlend[i] = engine::MoveTowards(slipBlend[i], target, maxDelta);
    const SurfaceProperties* s = surface[i].get();
    const float strength = engine::Lerp(s ? s->skidBase : 0.0f, 1.0f, slipBlend[i].x);
    // Taking the larger of spin and ground speed lets both a spinning and a locked wheel leave
    // marks. In reverse both are negative, so the product below is not positive and no mark is
    // laid.
    const float rolling = std::min(std::max(spinRates[i], rollingSpeed[i]), 1.0f);
    const float sideSlip = std::sin(slipAngle[i] * engine::kDeg2Rad);
    soundPairs[i] = {std::fabs(sideSlip), skidIntensity[i]};

    if (strength * rolling > 0.0f && grounded[i]) {
      skidIntensity[i] = engine::MoveTowards(skidIntensity[i], strength * rolling, maxDelta);
      if (s) markTint[i] = engine::MoveTowards(markTint[i], s->skidTint, maxDelta);
      if (marks)
        lastMarkIndex[i] = marks->AddSkidMark(hit[i].point + bodyVelocity * dt, hit[i].normal, skidIntensity[i],
                                              lastMarkIndex[i], markWidths[i], sideSlip, markTint[i]);
      if (s) levels += Vector2(s->soundLevelA, s->soundLevelB);
    } else {
      // The next mark then starts a new strip instead of bridging the gap.
      lastMarkIndex[i] = -1;
      skidIntensity[i] = 0.0f;
    }
    // Tint mutes the wheel's share: 0.25 halves it and 0.5 or more removes it.
    sum += slipBlend[i] * engine::Clamp01(1.0f - 2.0f * markTint[i]);
  }
  slipSum = sum;
  surfaceSoundLoads = levels * 0.25f;
}

void WheelSuspension::RemapRefs(engine::RefRemapper& r) {
  r(body);
  r(core);
  r(frontLeftWheel);
  r(frontRightWheel);
  r(rearLeftWheel);
  r(rearRightWheel);
  r(steeringWheel);
  r(skidMarks);
  // SetUpWheels copies these references out of the named fields, so they need remapping as well.
  for (auto& p : pivots) r(p);
  for (auto& w : wheels) r(w);
}

}  // namespace game
