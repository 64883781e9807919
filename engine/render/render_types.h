#pragma once
// Value types shared by the renderer's public API and its device backends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace engine {

// Pixel formats of textures and render targets.
enum class TextureFormat : std::uint8_t { RGBA8, R8, RGBA8_sRGB, Depth };
enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class WrapMode : std::uint8_t { Clamp, Repeat };

enum class BlendMode : std::uint8_t {
  Off,
  Alpha,     // src * a + dst * (1 - a)
  Multiply,  // src * dst
  Additive,  // src * a + dst
};
enum class CullMode : std::uint8_t { Back, Off, Front };

// Render queues: lower draws first; from kQueueTransparent on, objects draw back to front.
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;

// Fixed-function state of one draw.
struct RenderState {
  BlendMode blend = BlendMode::Off;
  bool depthTest = true;
  bool depthWrite = true;
  CullMode cull = CullMode::Back;
  friend bool operator==(const RenderState&, const RenderState&) = default;
};

// Device object ids: one type per kind; zero is null; a stale id reads as absent.
struct MeshId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const MeshId&, const MeshId&) = default;
};
struct TextureId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const TextureId&, const TextureId&) = default;
};
struct TargetId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const TargetId&, const TargetId&) = default;
};
struct ProgramId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(const ProgramId&, const ProgramId&) = default;
};

// A rectangle in whole pixels, origin at the bottom left (GL window convention).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Axis-aligned box.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};  // half sizes
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// 8-bit pixels read back from the screen or a target. Rows run top to bottom, as shown.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 4 (RGBA) or 1
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  Color32 At(int x, int y) const;  // y from the top; out of range reads transparent black
  bool WritePng(const std::string& path) const;  // false when the file could not be written
  static Image LoadPng(const std::string& path, std::string* error = nullptr);  // RGBA; empty on failure
};

// Depth values in [0, 1] read back from a depth target; rows top to bottom.
struct DepthImage {
  int width = 0;
  int height = 0;
  std::vector<float> values;
  float At(int x, int y) const;  // y from the top; out of range reads 1 (far)
};

}  // namespace engine
