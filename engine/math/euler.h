#pragma once
// Euler angles in degrees. Rotation order: z first, then x, then y (yaw outermost),
// so q = yaw * pitch * roll. Angles read back lie in [0, 360).
#include "engine/math/types.h"

namespace engine {

Quaternion EulerToQuaternion(const Vector3& degrees);  // x pitch, y yaw, z roll
Vector3 QuaternionToEuler(const Quaternion& q);         // each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);  // zero axis or non-finite input gives identity

}  // namespace engine
