#pragma once
// The engine's value types: glm underneath, in the world's left-handed axes
// (x right, y up, z forward).
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; glm's formulas used unchanged
using Matrix4x4 = glm::mat4;

// RGBA colour in floats; stored unclamped.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// RGBA colour in bytes.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

inline constexpr Vector3 kVectorZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kVectorUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kVectorRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorForward{0.0f, 0.0f, 1.0f};
inline const Quaternion kQuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
