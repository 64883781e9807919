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
  // Entries of R = Ry * Rx * Rz (row, column); x pitch, y yaw, z roll.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float m00 = 1.0f - 2.0f * (y * y + z * z);
  const float m01 = 2.0f * (x * y - w * z);
  const float m02 = 2.0f * (x * z + w * y);         // sin(yaw) cos(pitch)
  const float m12 = 2.0f * (y * z - w * x);         // -sin(pitch)
  const float m20 = 2.0f * (x * z - w * y);
  const float m21 = 2.0f * (y * z + w * x);
  const float m22 = 1.0f - 2.0f * (x * x + y * y);  // cos(yaw) cos(pitch)
  // atan2 keeps pitch accurate near +-90, where asin loses half its digits.
  const float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
  const float pitch = std::atan2(-m12, cosPitch);
  // Near the poles only yaw - roll (pitch up) or yaw + roll (pitch down) is well defined; it is
  // read from entries that do not shrink with cos(pitch), so the pair stays consistent.
  const bool up = -m12 >= 0.0f;
  const float pair = up ? std::atan2(m01 - m20, m00 + m21) : std::atan2(-(m01 + m20), m00 - m21);
  float yaw, roll;
  if (cosPitch > 1e-5f) {
    yaw = std::atan2(m02, m22);
    roll = up ? yaw - pair : pair - yaw;
  } else {
    // Gimbal lock: yaw and roll turn about one axis; put all of it into yaw.
    yaw = pair;
    roll = 0.0f;
  }
  return {Repeat(pitch * kRad2Deg, 360.0f), Repeat(yaw * kRad2Deg, 360.0f),
          Repeat(roll * kRad2Deg, 360.0f)};
}

}  // namespace engine
