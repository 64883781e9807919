#pragma once
// Small shared formulas of the game: scalar helpers and random draws (MathUtil),
// component-wise rules on floats, vectors and float arrays (VectorMath), frame
// conversions and weighted sums (VectorUtil) and planar angles (PlanarMath).
// Several rules differ on purpose from the usual library ones (halves round to
// even, Root keeps pow's signs, Angle(0, y) is pi/2); callers rely on them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/types.h"

namespace engine {
class Component;
class Random;
class Transform;
}  // namespace engine

namespace game {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace MathUtil {

float Wrap(float x, float m);              // x - floor(x / m) * m; 0 for m = 0
float Root(float x);                       // pow(x, 0.5): -inf -> +inf, -0 -> +0
float PowInt(float x, int n);              // x^n for n >= 1, 1 for 0, x for n < 0
float MinOf(std::span<const float> values);  // 0 when empty
float Clamp(float x, float lo, float hi);  // hi first, then lo: lo wins when lo > hi; NaN gives lo
float Clamp(float x, const Vector2& range);
float Clamp0(float x, float hi);
bool Between(float x, float lo, float hi);  // both ends excluded
// Moves current toward target: by stepA when the move's sign equals direction, else stepB.
float StepToward(float current, float target, float stepA, float stepB, float direction);
float Heading(const Vector3& v);  // Heading2 of the normalised x and z
float Heading2(float a, float b);  // atan(-a / b) in radians; 0 when that is NaN
float Floor(float x);
float Ceil(float x);
float Round(float x);                  // halves to the even neighbour
float RoundToward(float x, int mode);  // 0: Round, > 0: Ceil, < 0: Floor

// Random draws, from the caller's seedable source.
float RandomRange(engine::Random& random, float a, float b);  // both ends possible
float RandomRange(engine::Random& random, const Vector2& range);
float RandomUpTo(engine::Random& random, float x);    // [0, x]
float RandomAround(engine::Random& random, float x);  // [-x, x]
int RandomInt(engine::Random& random, int a, int b);  // [a, b); a when b <= a
// The index j with s(j-1) < r < s(j) over the running sums s; -1 on a boundary or no match.
int WeightedPickAt(std::span<const float> weights, float r);
int WeightedPick(engine::Random& random, std::span<const float> weights);  // r in [0, total]
bool Chance(engine::Random& random, float p);  // a draw in [0, 1] below p

}  // namespace MathUtil

namespace VectorMath {

float SignOr(float x, float zeroValue);  // 1, -1, or zeroValue for 0
inline float Square(float x) { return x * x; }
inline float Floor(float x) { return std::floor(x); }
inline float Ceil(float x) { return std::ceil(x); }
int WrapInt(int a, int m);  // floor remainder: 0..m-1 for m > 0; 0 for m = 0
float WrapFloat(float x, float m);  // x - floor(x / m) * m; 0 for m = 0
inline float Sqrt(float x) { return std::sqrt(x); }
inline float Pow(float x, float p) { return std::pow(x, p); }
inline Vector2 Pow(const Vector2& v, const Vector2& p) { return {std::pow(v.x, p.x), std::pow(v.y, p.y)}; }
inline int MinInt(int a, int b) { return a < b ? a : b; }
std::vector<float> Abs(std::span<const float> values);
std::vector<float> AddArrays(std::span<const float> a, std::span<const float> b);  // shorter length
std::vector<float> Scale(std::span<const float> values, float s);
float Angle(float x, float y);  // atan(y / x) brought into (-pi, pi]; pi/2 for every (0, y)
float SoftLimit(float x, float softness, float threshold);
float MinOf(std::span<const float> values);  // 0 when empty
int MinOf(std::span<const int> values);      // 0 when empty
float MinOf(float x, std::span<const float> values);
int MinOf(int x, std::span<const int> values);
inline float ClampAbs(float x, float m) { return std::max(std::min(x, m), -m); }
inline float ClampRange(float x, float lo, float hi) { return std::max(std::min(x, hi), lo); }
inline float Clamp(float x, const Vector2& range) { return ClampRange(x, range.x, range.y); }
inline Vector2 WithInverse(float x) { return {x, 1.0f / x}; }
inline Vector2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }
inline Vector3 WithLength(float x, float y) { return {x, y, std::sqrt(x * x + y * y)}; }
inline Vector3 WithLength(const Vector2& v) { return WithLength(v.x, v.y); }
inline Vector4 WithLength(float x, float y, float z) { return {x, y, z, std::sqrt(x * x + y * y + z * z)}; }
inline Vector4 WithLength(const Vector3& v) { return WithLength(v.x, v.y, v.z); }
inline Vector2 DropY(const Vector3& v) { return {v.x, v.z}; }

// The 2-, 3- and 4-component forms apply the scalar rule to each component.
template <glm::length_t N>
using Vec = glm::vec<N, float, glm::defaultp>;

template <glm::length_t N>
Vec<N> Abs(const Vec<N>& v) {
  return glm::abs(v);
}
template <glm::length_t N>
Vec<N> Mul(const Vec<N>& a, const Vec<N>& b) {
  return a * b;
}
template <glm::length_t N>
Vec<N> Min(const Vec<N>& a, const Vec<N>& b) {
  return glm::min(a, b);
}
template <glm::length_t N>
Vec<N> Min(const Vec<N>& a, float b) {
  return glm::min(a, Vec<N>(b));
}
template <glm::length_t N>
Vec<N> Max(const Vec<N>& a, const Vec<N>& b) {
  return glm::max(a, b);
}
template <glm::length_t N>
Vec<N> Max(const Vec<N>& a, float b) {
  return glm::max(a, Vec<N>(b));
}
template <glm::length_t N>
Vec<N> Clamp(const Vec<N>& v, const Vec<N>& lo, const Vec<N>& hi) {
  return glm::max(glm::min(v, hi), lo);
}
template <glm::length_t N>
Vec<N> Clamp(const Vec<N>& v, float lo, float hi) {
  return Clamp(v, Vec<N>(lo), Vec<N>(hi));
}
template <glm::length_t N>
Vec<N> Clamp(const Vec<N>& v, const Vector2& range) {
  return Clamp(v, range.x, range.y);
}
template <glm::length_t N>
Vec<N> ClampAbs(const Vec<N>& v, float m) {
  return Clamp(v, -m, m);
}
template <glm::length_t N>
Vec<N> ClampRange(const Vec<N>& v, float lo, float hi) {
  return Clamp(v, lo, hi);
}
template <glm::length_t N>
float Dot(const Vec<N>& a, const Vec<N>& b) {
  return glm::dot(a, b);
}
template <glm::length_t N>
float Sum(const Vec<N>& v) {
  float s = 0.0f;
  for (glm::length_t i = 0; i < N; ++i) s += v[i];
  return s;
}

template <class T>
std::vector<T> Concat(std::span<const std::vector<T>> arrays) {
  std::vector<T> out;
  for (const auto& a : arrays) out.insert(out.end(), a.begin(), a.end());
  return out;
}
// min(count, length - start) elements from start; empty when start is out of range.
template <class T>
std::vector<T> Slice(int start, int count, std::span<const T> array) {
  const int length = static_cast<int>(array.size());
  if (start < 0 || start >= length || count <= 0) return {};
  const int n = std::min(count, length - start);
  return std::vector<T>(array.begin() + start, array.begin() + start + n);
}
template <class T>
int IndexOf(const T& item, std::span<const T> array) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (array[i] == item) return static_cast<int>(i);
  return -1;
}

}  // namespace VectorMath

namespace VectorUtil {

inline Vector3 Mul(const Vector3& a, const Vector3& b) { return a * b; }
inline Vector2 Div(const Vector2& a, const Vector2& b) { return a / b; }
Vector2 SignsOf(const Vector2& v);  // -1 for negative components, else +1 (0 gives +1)
Vector3 SignsOf(const Vector3& v);
std::vector<Vector3> Offset(std::span<const Vector3> points, const Vector3& d);
Vector3 LocalToWorld(const Vector3& p, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale);  // rotation * (p * scale) + position
Vector3 LocalToWorld(const Vector3& p, const engine::Transform& frame);  // its world scale
Vector3 RotateBy(const Vector3& v, const Quaternion& rotation);
Vector3 RotateBy(const Vector3& v, const engine::Transform& frame);
// inverse(rotation) * (p * scale - position): the scale multiplies the point first,
// so this undoes LocalToWorld only for unscaled frames.
Vector3 WorldToLocal(const Vector3& p, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale);
Vector3 WorldToLocal(const Vector3& p, const engine::Transform& frame);
Vector3 WorldToLocal(const Vector3& p, const engine::Component& owner);
Vector3 UnrotateBy(const Vector3& v, const Quaternion& rotation);
Vector3 UnrotateBy(const Vector3& v, const engine::Transform& frame);
Vector3 UnrotateBy(const Vector3& v, const engine::Component& owner);
float SumOfSquares(std::span<const float> values);
Vector2 Combine(std::span<const float> weights, std::span<const Vector2> vectors);  // shorter length
Vector3 Combine(std::span<const float> weights, std::span<const Vector3> vectors);
Vector2 CombineAxes(const Vector2& w, std::span<const Vector2> vectors);  // as many as given
Vector3 CombineAxes(const Vector3& w, std::span<const Vector3> vectors);

}  // namespace VectorUtil

namespace PlanarMath {

template <glm::length_t N>
VectorMath::Vec<N> Mul(const VectorMath::Vec<N>& a, const VectorMath::Vec<N>& b) {
  return a * b;
}
inline float Angle(float x, float y) { return VectorMath::Angle(x, y); }
inline float Angle(const Vector2& v) { return VectorMath::Angle(v.x, v.y); }
inline Vector2 Direction(float angle) { return VectorMath::Direction(angle); }
inline Vector3 WithLength(const Vector2& v) { return VectorMath::WithLength(v); }
inline Vector2 Swap(const Vector2& v) { return {v.y, v.x}; }
inline Vector2 DropY(const Vector3& v) { return VectorMath::DropY(v); }

}  // namespace PlanarMath

}  // namespace game
