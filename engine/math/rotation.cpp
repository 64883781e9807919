/*
 * Builds, blends and compares quaternions, and composes and applies transform matrices. The
 * quaternion Normalize underlies much of it, turning unusable input into the identity so that NaN
 * does not spread. Slerp and RotateTowards differ only in how they choose the fraction they hand
 * to SlerpUnclamped. Matrices are stored by column, with the translation in column 3.
 */
#include "engine/math/rotation.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Quaternion Normalize(const Quaternion& q) {
  const float len = glm::length(q);
  // Written as a negated comparison so that a NaN length also ends in the identity.
  if (!(len > kNormalizeEpsilon) || !std::isfinite(len)) return kQuaternionIdentity;
  return q / len;
}

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

Quaternion Inverse(const Quaternion& q) {
  const float sq = glm::dot(q, q);
  if (!(sq > kNormalizeEpsilon * kNormalizeEpsilon) || !std::isfinite(sq)) return kQuaternionIdentity;
  // Dividing by the squared length makes this hold for non-unit input: a quaternion of length 2
  // gets an inverse of length 0.5.
  return glm::conjugate(q) / sq;
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalize(from);
  const Vector3 b = Normalize(to);
  if (a == kVectorZero || b == kVectorZero) return kQuaternionIdentity;
  const float d = glm::dot(a, b);
  // Near opposite directions, both 1 + d and the cross product approach zero, so the half-way
  // formula below has no direction left to normalise.
  if (d < -1.0f + 1e-6f) {
    // Opposite: any axis perpendicular to a will do; prefer one in a's plane with x, else y.
    Vector3 axis = Normalize(glm::cross(a, kVectorRight));
    // The first cross product vanishes when a lies along x, and then y is certain to be
    // perpendicular. The w of 0 below makes a half turn about the axis.
    if (axis == kVectorZero) axis = Normalize(glm::cross(a, kVectorUp));
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  // Half-way quaternion: (1 + cos, sin * axis), normalised.
  const Vector3 c = glm::cross(a, b);
  // Arguments run w, x, y, z. From x to y, d = 0 and c = (0, 0, 1), so (1, 0, 0, 1) normalises to
  // a 90 degree turn about z.
  return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = Normalize(forward);
  if (f == kVectorZero) return kQuaternionIdentity;
  const Vector3 r = Normalize(glm::cross(Normalize(up), f));
  // Reached when up is zero or parallel to forward. The rotation then only carries the forward
  // axis onto f, and up has no influence.
  if (r == kVectorZero) return FromToRotation(kVectorForward, f);
  // The up axis is rebuilt from f and r, so the three columns stay perpendicular even if the given
  // up leans towards forward.
  const Vector3 u = glm::cross(f, r);
  return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return Normalize(glm::slerp(a, b, t));  // glm takes the shorter way
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation, so flipping the sign makes the blend take the shorter way.
  const Quaternion c = glm::dot(a, b) < 0.0f ? -b : b;
  const float k = Clamp01(t);
  return Normalize(Quaternion(LerpUnclamped(a.w, c.w, k), LerpUnclamped(a.x, c.x, k),
                              LerpUnclamped(a.y, c.y, k), LerpUnclamped(a.z, c.z, k)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // Angle of the relative rotation; atan2 stays accurate near 0 and 180.
  const Quaternion d = glm::conjugate(Normalize(a)) * Normalize(b);
  const float s = glm::length(Vector3(d.x, d.y, d.z));
  // A quaternion holds half the angle, hence the factor 2, and fabs treats q and -q alike, which
  // keeps the result within 0 to 180. With s and w both 0.7071, atan2 gives 45 degrees and the
  // result is 90.
  return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

float Angle(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalize(from);
  const Vector3 b = Normalize(to);
  if (a == kVectorZero || b == kVectorZero) return 0.0f;
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // The zero test prevents a division by zero when maxDegrees is negative. Otherwise the limit
  // becomes a fraction: 30 of 90 degrees is t = 1/3.
  if (angle == 0.0f || angle <= maxDegrees) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat3 r = glm::mat3_cast(Normalize(rotation));
  Matrix4x4 m(1.0f);
  // Scaling the columns applies scale before rotation, along the object's own axes; translation
  // comes last.
  for (int i = 0; i < 3; ++i) m[i] = Vector4(r[i] * scale[i], 0.0f);
  m[3] = Vector4(position, 1.0f);
  return m;
}

Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
  const Vector4 v = m * Vector4(p, 1.0f);
  if (v.w == 0.0f || v.w == 1.0f) return Vector3(v);  // a w of 0 leaves the point undivided
  return Vector3(v) / v.w;
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p) {
  // Ignores the bottom row, so it agrees with MultiplyPoint when that row is (0, 0, 0, 1), as in
  // the matrices TRS builds.
  return Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[2]) * p.z + Vector3(m[3]);
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
  // Leaves out column 3, so directions are rotated and scaled but not moved.
  return Vector3(m[0]) * v.x + Vector3(m[1]) * v.y + Vector3(m[2]) * v.z;
}

}  // namespace engine
