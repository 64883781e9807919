#pragma once
// Scalar and vector helpers with the game's exact edge rules: clamping, lerps, stepping,
// angle wrapping, rounding, smoothing and guarded division.
#include <limits>

#include "engine/math/types.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kNormalizeEpsilon = 1e-5f;  // shorter vectors normalise to zero
inline constexpr float kMinSmoothTime = 1e-4f;      // seconds
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// --- Clamping and interpolation -------------------------------------------------------

float Clamp(float x, float lo, float hi);  // max(lo, min(x, hi)): lo wins when lo > hi; NaN gives lo
int Clamp(int x, int lo, int hi);          // same rule
float Clamp01(float x);                    // NaN gives 0

float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float LerpUnclamped(float a, float b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
Color LerpUnclamped(const Color& a, const Color& b, float t);
float InverseLerp(float a, float b, float value);  // in [0, 1]; 0 when a == b
float LerpAngle(float a, float b, float t);        // degrees, along the shorter way; t clamped

// Steps toward target by at most maxDelta and lands exactly on it when within reach.
// A negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);  // degrees

// --- Angles and remainders ------------------------------------------------------------

float DeltaAngle(float current, float target);  // degrees, in (-180, 180]
// t - floor(t/length)*length, in [0, length) (in (length, 0] for a negative length);
// 0 for a zero length or non-finite input.
float Repeat(float t, float length);
float PingPong(float t, float length);          // 0 -> length -> 0 ...; 0 for length <= 0
float FMod(float x, float y);                   // std::fmod: keeps the sign of x
int FloorMod(int a, int m);                     // in [0, m) for m > 0, (m, 0] for m < 0; 0 for m == 0

// --- Signs, rounding and conversion ---------------------------------------------------

float Sign(float x);                         // -1, 0 or +1; NaN gives 0
float SignOr(float x, float zeroValue);      // +1 / -1, zeroValue for 0 (and NaN)
float Round(float x);                        // nearest, halves to even (std::nearbyint)
int FloatToInt(float x);                     // NaN 0, clamped to the int range, truncated
int RoundToInt(float x);                     // Round, then FloatToInt
int FloorToInt(float x);                     // floor, then FloatToInt
int CeilToInt(float x);                      // ceil, then FloatToInt
bool Approximately(float a, float b);        // relative 1e-6, or both practically 0

// --- Guarded division -----------------------------------------------------------------

// n / d when d is finite and > 0; otherwise `instant`, the result the caller wants when the
// duration or rate is zero (for example "already there"). Never NaN when n and instant are finite.
float SafeDivide(float n, float d, float instant);

// --- Vectors --------------------------------------------------------------------------

// Unit vector, or the zero vector when the magnitude is <= 1e-5 (never NaN).
Vector2 Normalize(const Vector2& v);
Vector3 Normalize(const Vector3& v);
Vector4 Normalize(const Vector4& v);
// Same rule, but returns `fallback` instead of zero.
Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);  // shortened to maxLength if longer
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);  // zero normal gives v
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);  // standard formula

// --- Critically damped smoothing ------------------------------------------------------

// Moves current toward target like a critically damped spring with time constant
// smoothTime (s, at least 1e-4). velocity is the caller's state (units per second).
// Never overshoots the target. dt <= 0 (or not finite) leaves current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
// Same in degrees, along the shorter way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = kInfinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float dt, float maxSpeed = kInfinity);

}  // namespace engine
