#pragma once
// Rotation helpers in the world's left-handed axes (x right, y up, z forward). glm's formulas
// are used unchanged, so AngleAxis(90, up) * forward = right: a positive yaw turns +z toward +x.
// Angles are in degrees.
#include "engine/math/types.h"

namespace engine {

// Rotation whose +z points along forward and whose +y is as close to up as possible.
// A zero forward gives identity; forward parallel to up (or a zero up) gives the
// shortest-arc rotation from +z to forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);

// Shortest-arc rotation taking the direction of from onto that of to. A zero vector gives
// identity; opposite vectors turn 180 degrees about an axis perpendicular to from.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Turns from toward to by at most maxDegrees (a negative step turns away); lands exactly on
// to when within reach.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);           // t clamped; shorter way
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);  // shorter way
// b negated when the dot is < 0, lerp with t clamped, then normalised.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);

float Angle(const Quaternion& a, const Quaternion& b);  // degrees in [0, 180]
float Angle(const Vector3& from, const Vector3& to);    // degrees in [0, 180]; 0 when either is ~zero
Quaternion Inverse(const Quaternion& q);                // identity for a zero quaternion
Quaternion Normalize(const Quaternion& q);              // identity for a ~zero quaternion
float Dot(const Quaternion& a, const Quaternion& b);

// Matrices: columns are axes; points are multiplied as M * (p, 1).
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
Matrix4x4 Inverse(const Matrix4x4& m);               // general inverse (glm)
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p);   // with perspective divide when w != 1
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& p);  // affine part only
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v);    // rotation and scale only

}  // namespace engine
