#pragma once
// Rigid-body and transform frame helpers shared by the game (the BodyMath family).
#include "engine/math/types.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

namespace game::BodyMath {

using engine::Quaternion;
using engine::Vector3;

Vector3 ToLocalDirection(const engine::Transform& frame, const Vector3& v);  // v in the frame's axes
Vector3 ToLocalDirection(const engine::RigidBody& body, const Vector3& v);
// cross(point - the body's world centre of mass, force)
Vector3 TorqueOf(const engine::RigidBody& body, const Vector3& force, const Vector3& point);
void Push(engine::RigidBody& body, const Vector3& force);  // at the centre of mass
void PushAt(engine::RigidBody& body, const Vector3& force, const Vector3& point);
Vector3 ToLocalPoint(const Quaternion& rotation, const Vector3& origin, const Vector3& p);  // inverse(rotation) * (p - origin)
Vector3 ToLocalVector(const Quaternion& rotation, const Vector3& v);                        // inverse(rotation) * v

}  // namespace game::BodyMath
