/*
 * Implements the scalar, array and vector formulas the game shares, as free functions without
 * state of their own. Random draws change only the generator the caller passes in, so a seeded
 * generator repeats its results. Overloads that take a range, a transform or a component unpack it
 * and forward to one basic form, so a rule is changed in that form alone. Array functions return
 * new vectors and leave their input as it was.
 */
#include "game/core/math_util.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

namespace game {

namespace MathUtil {

float Wrap(float x, float m) { return VectorMath::WrapFloat(x, m); }

float Root(float x) { return std::pow(x, 0.5f); }

float PowInt(float x, int n) {
  if (n < 0) return x;
  if (n > 64) return std::pow(x, static_cast<float>(n));  // no long loops on odd input
  float r = 1.0f;
  // Plain repeated multiplication; n = 0 skips the loop and leaves 1.
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

float MinOf(std::span<const float> values) { return VectorMath::MinOf(values); }

float Clamp(float x, float lo, float hi) { return engine::Clamp(x, lo, hi); }
float Clamp(float x, const Vector2& range) { return Clamp(x, range.x, range.y); }
// The lower bound is applied last, so a negative hi still gives 0: Clamp0(5, -2) is 0.
float Clamp0(float x, float hi) { return std::max(std::min(x, hi), 0.0f); }
bool Between(float x, float lo, float hi) { return lo < x && x < hi; }

// The step becomes a fraction of the remaining distance, capped at 1 so that the target is never
// overshot. From 2 to 10 with stepA 3 and direction 1, d is 8, the fraction 0.375 and the result
// 5; a step of 20 lands on 10. A negative step moves nothing.
float StepToward(float current, float target, float stepA, float stepB, float direction) {
  if (current == target) return current;  // 0 / 0 would give NaN
  const float d = target - current;
  const float s = d >= 0.0f ? 1.0f : -1.0f;
  // The comparison is exact, so direction has to be 1 or -1 for stepA to be chosen at all.
  const float step = s == direction ? stepA : stepB;
  return current + d * Clamp(step / std::fabs(d), 0.0f, 1.0f);
}

float Heading(const Vector3& v) {
  const Vector3 n = engine::Normalize(v);
  return Heading2(n.x, n.z);
}

float Heading2(float a, float b) {
  // A zero b with a non-zero a gives an infinite quotient and so a quarter turn; 0 / 0 is what
  // ends as NaN. The quotient loses the separate signs, so (a, b) and (-a, -b) share one angle.
  const float h = std::atan(-a / b);
  return std::isnan(h) ? 0.0f : h;
}

float Floor(float x) { return std::floor(x); }
float Ceil(float x) { return std::ceil(x); }
float Round(float x) { return engine::Round(x); }

float RoundToward(float x, int mode) {
  // Only the sign of mode counts: 2.3 becomes 2 for mode 0, 3 for mode 1 and 2 for mode -1.
  if (mode == 0) return Round(x);
  return mode > 0 ? Ceil(x) : Floor(x);
}

float RandomRange(engine::Random& random, float a, float b) { return random.Range(a, b); }
float RandomRange(engine::Random& random, const Vector2& range) { return random.Range(range.x, range.y); }
float RandomUpTo(engine::Random& random, float x) { return random.Range(0.0f, x); }
float RandomAround(engine::Random& random, float x) { return random.Range(-x, x); }
int RandomInt(engine::Random& random, int a, int b) { return random.Range(a, b); }

// The draw spans the sum of the weights, so weights 1 and 3 are picked about 25 % and 75 % of the
// time. Callers must be ready for -1, which an empty list gives on every call.
int WeightedPick(engine::Random& random, std::span<const float> weights) {
  float total = 0.0f;
  for (float w : weights) total += w;
  return WeightedPickAt(weights, random.Range(0.0f, total));
}

// The strict comparison makes p = 0 fail on every draw.
bool Chance(engine::Random& random, float p) { return random.Value() < p; }

int WeightedPickAt(std::span<const float> weights, float r) {
  float previous = 0.0f;
  float sum = 0.0f;
  for (std::size_t j = 0; j < weights.size(); ++j) {
    sum += weights[j];
    // Weights 2, 0, 3 have the running sums 2, 2, 5: r = 1 picks index 0 and r = 4 picks index 2.
    // Index 1 has an empty interval and cannot be picked, and r = 2 lies on a boundary and matches
    // nothing.
    if (previous < r && r < sum) return static_cast<int>(j);
    previous = sum;
  }
  return -1;
}

}  // namespace MathUtil

namespace VectorMath {

float SignOr(float x, float zeroValue) { return engine::SignOr(x, zeroValue); }

// The result takes the sign of m, unlike the % operator: WrapInt(-1, 5) is 4, where -1 % 5 is -1.
int WrapInt(int a, int m) { return engine::FloorMod(a, m); }

// The engine's Repeat is this formula, guarded: a zero length gives 0, not NaN.
float WrapFloat(float x, float m) { return engine::Repeat(x, m); }

std::vector<float> Abs(std::span<const float> values) {
  std::vector<float> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = std::fabs(values[i]);
  return out;
}

std::vector<float> AddArrays(std::span<const float> a, std::span<const float> b) {
  std::vector<float> out(std::min(a.size(), b.size()));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] + b[i];
  return out;
}

std::vector<float> Scale(std::span<const float> values, float s) {
  std::vector<float> out(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out[i] = values[i] * s;
  return out;
}

float Angle(float x, float y) {
  float a = x != 0.0f ? std::atan(y / x) : glm::half_pi<float>();
  // The arctangent covers only the right half-plane, so points on the left are turned by pi: (-1,
  // 1) goes from -pi/4 to 3pi/4.
  if (x < 0.0f) a += glm::pi<float>();
  // For (-1, -1) the sum is 5pi/4, which this brings back to -3pi/4.
  if (a > glm::pi<float>()) a -= glm::two_pi<float>();
  return a;
}

// Values inside the threshold pass unchanged; beyond it the excess flattens out and stays within
// softness * pi/2. With threshold and softness 1, x = 2 gives 1 + atan(1), about 1.785. The curve
// leaves the threshold with slope 1, so there is no jump there. Softness must not be 0, as it
// divides.
float SoftLimit(float x, float softness, float threshold) {
  if (std::fabs(x) < threshold) return x;
  const float s = x < 0.0f ? -threshold : threshold;
  return s + std::atan((x - s) / softness) * softness;
}

namespace {
template <class T>
T MinOfStart(T start, std::span<const T> values) {
  // The start value takes part in the comparison and is the result for an empty span. A NaN
  // element is passed over because it never compares as smaller.
  T m = start;
  for (T v : values)
    if (v < m) m = v;
  return m;
}
}  // namespace

// The empty test has to come before values[0] is read.
float MinOf(std::span<const float> values) { return values.empty() ? 0.0f : MinOfStart(values[0], values); }
int MinOf(std::span<const int> values) { return values.empty() ? 0 : MinOfStart(values[0], values); }
float MinOf(float x, std::span<const float> values) { return MinOfStart(x, values); }
int MinOf(int x, std::span<const int> values) { return MinOfStart(x, values); }

}  // namespace VectorMath

namespace VectorUtil {

Vector2 SignsOf(const Vector2& v) { return {v.x < 0.0f ? -1.0f : 1.0f, v.y < 0.0f ? -1.0f : 1.0f}; }
Vector3 SignsOf(const Vector3& v) {
  return {v.x < 0.0f ? -1.0f : 1.0f, v.y < 0.0f ? -1.0f : 1.0f, v.z < 0.0f ? -1.0f : 1.0f};
}

std::vector<Vector3> Offset(std::span<const Vector3> points, const Vector3& d) {
  std::vector<Vector3> out(points.begin(), points.end());
  for (Vector3& p : out) p += d;
  return out;
}

Vector3 LocalToWorld(const Vector3& p, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale) {
  // Scale, then rotate, then move: without rotation, (1, 0, 0) at scale 2 and position (5, 0, 0)
  // becomes (7, 0, 0).
  return rotation * (p * scale) + position;
}
Vector3 LocalToWorld(const Vector3& p, const engine::Transform& frame) {
  return LocalToWorld(p, frame.position(), frame.rotation(), frame.lossyScale());
}

Vector3 RotateBy(const Vector3& v, const Quaternion& rotation) { return rotation * v; }
Vector3 RotateBy(const Vector3& v, const engine::Transform& frame) { return frame.rotation() * v; }

Vector3 WorldToLocal(const Vector3& p, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale) {
  return glm::inverse(rotation) * (p * scale - position);
}
Vector3 WorldToLocal(const Vector3& p, const engine::Transform& frame) {
  return WorldToLocal(p, frame.position(), frame.rotation(), frame.lossyScale());
}
Vector3 WorldToLocal(const Vector3& p, const engine::Component& owner) {
  return WorldToLocal(p, owner.transform());
}

// Undoes RotateBy; position and scale play no part, so this suits directions rather than points.
Vector3 UnrotateBy(const Vector3& v, const Quaternion& rotation) { return glm::inverse(rotation) * v; }
Vector3 UnrotateBy(const Vector3& v, const engine::Transform& frame) { return UnrotateBy(v, frame.rotation()); }
Vector3 UnrotateBy(const Vector3& v, const engine::Component& owner) { return UnrotateBy(v, owner.transform()); }

float SumOfSquares(std::span<const float> values) {
  float s = 0.0f;
  for (float v : values) s += v * v;
  return s;
}

namespace {
template <class V>
V CombineOf(std::span<const float> weights, std::span<const V> vectors) {
  // Starting from zero makes an empty list give the zero vector. Weights 2 and 3 on (1, 0) and (0,
  // 1) give (2, 3).
  V sum(0.0f);
  const std::size_t n = std::min(weights.size(), vectors.size());
  for (std::size_t i = 0; i < n; ++i) sum += weights[i] * vectors[i];
  return sum;
}
}  // namespace

Vector2 Combine(std::span<const float> weights, std::span<const Vector2> vectors) { return CombineOf(weights, vectors); }
Vector3 Combine(std::span<const float> weights, std::span<const Vector3> vectors) { return CombineOf(weights, vectors); }

Vector2 CombineAxes(const Vector2& w, std::span<const Vector2> vectors) {
  const float weights[] = {w.x, w.y};
  return CombineOf<Vector2>(weights, vectors);
}
Vector3 CombineAxes(const Vector3& w, std::span<const Vector3> vectors) {
  const float weights[] = {w.x, w.y, w.z};
  return CombineOf<Vector3>(weights, vectors);
}

}  // namespace VectorUtil

}  // namespace game
