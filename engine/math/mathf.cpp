/*
 * Provides scalar, angle and vector helpers that settle their edge cases through the form and
 * order of their comparisons. The angle functions reduce to Repeat by way of DeltaAngle, the
 * Normalize overloads share one template, and both SmoothDamp overloads take their step factors
 * from MakeDampTerms. Nothing is stored here: the velocity used in smoothing belongs to the
 * caller, who must pass the same variable on each step.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

float Clamp(float x, float lo, float hi) {
  const float r = (x > hi) ? hi : x;  // min(x, hi), NaN stays NaN
  return (r > lo) ? r : lo;           // max(lo, r), NaN becomes lo
}

int Clamp(int x, int lo, int hi) { return std::max(lo, std::min(x, hi)); }

float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }

// At t = 1 the result can miss b through rounding. From 1e8 to 1, the float difference rounds to
// -1e8 and the result is 0.
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float InverseLerp(float a, float b, float value) {
  // Guards against 0 / 0. Reversed ends need no special case: InverseLerp(10, 0, 2.5) is -7.5 /
  // -10 = 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

// The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  // Returning target itself avoids a rounding error on arrival. A negative maxDelta never passes
  // this test, so the step below goes away from the target.
  if (std::fabs(d) <= maxDelta) return target;
  return current + Sign(d) * maxDelta;
}

namespace {

template <typename V>
V MoveTowardsVector(const V& current, const V& target, float maxDelta) {
  const V d = target - current;
  const float dist = glm::length(d);
  // The separate zero test matters for a negative maxDelta, where coinciding points would
  // otherwise reach 0 / 0 below.
  if (dist <= maxDelta || dist == 0.0f) return target;
  if (!std::isfinite(dist)) return current;  // no usable direction
  return current + d / dist * maxDelta;
}

template <typename V>
V NormalizeVector(const V& v) {
  const float len = glm::length(v);
  // The negated comparison also sends a NaN length to the zero vector.
  if (!(len > kNormalizeEpsilon)) return V(0.0f);
  if (std::isinf(len)) {
    // Squares overflowed: rescale by the largest component first.
    float m = 0.0f;
    for (int i = 0; i < V::length(); ++i) m = std::max(m, std::fabs(v[i]));
    if (!std::isfinite(m)) return V(0.0f);
    // For (3e30, 4e30) the squares exceed the float range. Dividing by m = 4e30 gives (0.75, 1)
    // with length 1.25, and the result is (0.6, 0.8).
    const V w = v / m;
    return w / glm::length(w);
  }
  return v / len;
}

}  // namespace

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
  return MoveTowardsVector(current, target, maxDelta);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  return MoveTowardsVector(current, target, maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  // The target is restated relative to current so that the step takes the shorter way. From 350 to
  // 10 with maxDelta 5 the goal is 370 and the result 355; on arrival the result is 370, not 10.
  return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float Repeat(float t, float length) {
  if (length == 0.0f || !std::isfinite(t) || !std::isfinite(length)) return 0.0f;
  if (length < 0.0f) return -Repeat(-t, -length);
  // floor, unlike truncation, carries negative input upwards: Repeat(-30, 360) is -30 - (-1 * 360)
  // = 330.
  float r = t - std::floor(t / length) * length;
  // The quotient can round across an integer; bring r back into [0, length).
  if (r < 0.0f) r += length;
  if (r >= length) r -= length;
  return r + 0.0f;  // no -0
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = Repeat(t, length * 2.0f);
  // Folds a period of twice the length into a triangle wave. With length 3, t = 4 gives r = 4 and
  // 3 - |4 - 3| = 2.
  return length - std::fabs(r - length);
}

float FMod(float x, float y) { return std::fmod(x, y); }

int FloorMod(int a, int m) {
  if (m == 0 || m == -1) return 0;  // -1 also avoids INT_MIN % -1
  int r = a % m;
  // The % operator takes the sign of a, so r is shifted when it disagrees with m: FloorMod(-1, 5)
  // goes from -1 to 4, and FloorMod(1, -5) from 1 to -4.
  if (r != 0 && ((r < 0) != (m < 0))) r += m;
  return r;
}

float Sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

float SignOr(float x, float zeroValue) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : zeroValue); }

// nearbyint follows the current floating-point rounding mode, so halves go to even only while the
// default mode is set.
float Round(float x) { return std::nearbyint(x); }

int FloatToInt(float x) {
  if (std::isnan(x)) return 0;
  // The bound is 2^31, which a float holds exactly, whereas INT_MAX has no exact float. Casting a
  // value beyond the int range would be undefined.
  if (x >= 2147483648.0f) return INT_MAX;
  if (x <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(x);
}

int RoundToInt(float x) { return FloatToInt(Round(x)); }
int FloorToInt(float x) { return FloatToInt(std::floor(x)); }
int CeilToInt(float x) { return FloatToInt(std::ceil(x)); }

bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  // The tiny absolute term lets two zeros compare equal, since 0 < 0 would be false.
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

float SafeDivide(float n, float d, float instant) {
  if (d > 0.0f && std::isfinite(d)) return n / d;
  return instant;
}

Vector2 Normalize(const Vector2& v) { return NormalizeVector(v); }
Vector3 Normalize(const Vector3& v) { return NormalizeVector(v); }
Vector4 Normalize(const Vector4& v) { return NormalizeVector(v); }

Vector3 SafeNormalize(const Vector3& v, const Vector3& fallback) {
  const Vector3 n = NormalizeVector(v);
  // The exact comparison works because NormalizeVector returns a literal zero vector for input it
  // cannot normalise.
  return (n == kVectorZero) ? fallback : n;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  if (glm::length(v) <= maxLength) return v;
  return Normalize(v) * maxLength;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sq = glm::dot(planeNormal, planeNormal);
  if (!(sq > kNormalizeEpsilon * kNormalizeEpsilon)) return v;
  // Dividing by the squared length means the normal need not be a unit vector. For v = (1, 1, 0)
  // and normal (0, 2, 0), the factor is 2 / 4 and the result (1, 0, 0).
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

namespace {

// Factors for one smoothing step, valid only after MakeDampTerms has returned true.
struct DampTerms {
  float omega;    // 2 / smoothTime
  float decay;    // approximation of exp(-omega * dt)
  float maxStep;  // largest distance to the target that is acted on
};

bool MakeDampTerms(float smoothTime, float dt, float maxSpeed, DampTerms& out) {
  // On false, out is left unwritten, so callers must return before reading it or changing
  // velocity.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return false;
  const float t = smoothTime > kMinSmoothTime ? smoothTime : kMinSmoothTime;  // NaN too
  out.omega = 2.0f / t;
  const float x = out.omega * dt;
  // For x >= 0 the denominator is at least 1, so decay never exceeds 1 and a long step cannot blow
  // up. At x = 1 it gives 1 / 2.715 = 0.368, close to exp(-1).
  out.decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  out.maxStep = (maxSpeed >= 0.0f ? maxSpeed : 0.0f) * t;  // NaN or negative speed: no motion
  return true;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  DampTerms k;
  if (!MakeDampTerms(smoothTime, dt, maxSpeed, k)) return current;
  const float goal = target;
  // The speed limit works by pulling the target closer. From 0 to 10 with maxSpeed 4 and
  // smoothTime 0.5, maxStep is 2, so change is -2 and the spring aims at 2. An infinite maxSpeed
  // leaves change untouched.
  const float change = Clamp(current - target, -k.maxStep, k.maxStep);
  const float reachable = current - change;
  const float temp = (velocity + k.omega * change) * dt;
  velocity = (velocity - k.omega * temp) * k.decay;
  float out = reachable + (change + temp) * k.decay;
  // A spring step can pass the goal; stop on it instead.
  if ((current <= goal && out > goal) || (current >= goal && out < goal)) {
    out = goal;
    velocity = 0.0f;
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed) {
  // As in MoveTowardsAngle, the target is moved next to current, so the returned angle may lie
  // outside [0, 360).
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt,
                    maxSpeed);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                   float smoothTime, float dt, float maxSpeed) {
  DampTerms k;
  if (!MakeDampTerms(smoothTime, dt, maxSpeed, k)) return current;
  const Vector3 goal = target;
  Vector3 change = current - target;
  const float len = glm::length(change);
  // Scales the whole vector, so the limit shortens the offset without turning it.
  if (len > k.maxStep) change *= k.maxStep / len;
  const Vector3 reachable = current - change;
  const Vector3 temp = (velocity + k.omega * change) * dt;
  velocity = (velocity - k.omega * temp) * k.decay;
  Vector3 out = reachable + (change + temp) * k.decay;
  // The dot product is positive once out lies beyond the plane through goal at right angles to the
  // path from current.
  if (glm::dot(goal - current, out - goal) > 0.0f) {
    out = goal;
    velocity = kVectorZero;
  }
  return out;
}

}  // namespace engine
