#include "engine/math/euler.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  if (!(len > kNormalizeEpsilon) || !std::isfinite(len) || !std::isfinite(degrees)) {
    return kQuaternionIdentity;
  }
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
  const Quaternion qy = AngleAxis(degrees.y, kVectorUp);
  const Quaternion qx = AngleAxis(degrees.x, kVectorRight);
  const Quaternion qz = AngleAxis(degrees.z, kVectorForward);
  return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
  const Quaternion q = Normalize(qIn);
  // Rotation matrix entries of R = Ry * Rx * Rz.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float m12 = 2.0f * (y * z - w * x);  // row 1, column 2: -sin(pitch)
  const float m02 = 2.0f * (x * z + w * y);  // sin(yaw) cos(pitch)
  const float m22 = 1.0f - 2.0f * (x * x + y * y);  // cos(yaw) cos(pitch)
  // atan2 keeps pitch accurate near +-90, where asin loses half its digits.
  const float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  const float pitch = std::atan2(-m12, cosPitch);
  float yaw, roll;
  if (cosPitch > 1e-3f) {
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: yaw and roll turn about the same axis; put all of it into yaw.
    const float m20 = 2.0f * (x * z - w * y);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    yaw = std::atan2(-m20, m00);
    roll = 0.0f;
  }
  return {Repeat(pitch * kRad2Deg, 360.0f), Repeat(yaw * kRad2Deg, 360.0f),
          Repeat(roll * kRad2Deg, 360.0f)};
}

}  // namespace engine
