/*
 * Moves vectors and points into a body's or frame's own axes, and passes forces on to the rigid
 * body.
 */
#include "game/core/body_math.h"

#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

namespace game::BodyMath {

Vector3 ToLocalDirection(const engine::Transform& frame, const Vector3& v) { return frame.InverseTransformDirection(v); }
Vector3 ToLocalDirection(const engine::RigidBody& body, const Vector3& v) { return ToLocalVector(body.rotation(), v); }

Vector3 TorqueOf(const engine::RigidBody& body, const Vector3& force, const Vector3& point) {
  // Only the lever arm counts: a point 2 along +x from the centre with force 3 along +y gives 6
  // about +z.
  return glm::cross(point - body.worldCenterOfMass(), force);
}

void Push(engine::RigidBody& body, const Vector3& force) { body.AddForce(force); }
void PushAt(engine::RigidBody& body, const Vector3& force, const Vector3& point) { body.AddForceAtPosition(force, point); }

Vector3 ToLocalPoint(const Quaternion& rotation, const Vector3& origin, const Vector3& p) {
  // The origin is subtracted before rotating because it is given in outer axes.
  return glm::inverse(rotation) * (p - origin);
}
Vector3 ToLocalVector(const Quaternion& rotation, const Vector3& v) { return glm::inverse(rotation) * v; }

}  // namespace game::BodyMath
