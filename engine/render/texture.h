#pragma once
// Textures: 2D images made in code or read from PNG, cube textures from six
// images, and sprites (a texture and a rectangle). Render targets are textures too
// (render_target.h). Textures are shared assets held by std::shared_ptr.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/render_types.h"

namespace engine {

enum class TextureShape : std::uint8_t { Flat, Cube };

class Texture {
 public:
  virtual ~Texture() = default;

  std::string name;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  TextureShape shape() const { return shape_; }

  static constexpr int kMaxSize = 8192;

 protected:
  Texture(int width, int height, TextureFormat format, TextureShape shape);
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;

  int width_;
  int height_;
  TextureFormat format_;
  TextureShape shape_;
  std::uint64_t version_ = 1;  // pixels or size changed
  detail::GpuHandle gpu_;

 private:
  friend class RenderSystem;
  FilterMode uploadedFilter_ = FilterMode::Bilinear;
  WrapMode uploadedWrap_ = WrapMode::Clamp;
};

// A 2D texture of RGBA8 or one-channel (R8) pixels, made in code.
class Texture2D : public Texture {
 public:
  // Sizes are clamped to 1..kMaxSize; the format is RGBA8 or R8 (others read as RGBA8).
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  Texture2D(const Texture2D& other) = default;

  static std::shared_ptr<Texture2D> FromImage(const Image& image);  // 4 or 1 channels; rows top to bottom
  static std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string* error = nullptr);  // null on failure

  int channels() const { return format_ == TextureFormat::R8 ? 1 : 4; }

  // Rows run bottom to top (v = 0 first), as the shaders sample them.
  void SetPixel(int x, int y, Color32 c);  // out of range: ignored; R8 keeps the red byte
  Color32 GetPixel(int x, int y) const;    // out of range: transparent black
  void SetPixels(std::span<const Color32> pixels);  // width*height entries, or ignored
  // Raw bytes of a region (channels() bytes per pixel); the region is clipped to the texture.
  void SetRegion(int x, int y, int width, int height, std::span<const std::uint8_t> bytes);
  void Fill(Color32 c);
  const std::vector<std::uint8_t>& data() const { return data_; }

  // Changed pixels reach the device at the next draw that uses the texture; Apply
  // sends the whole image again.
  void Apply();

 private:
  friend class RenderSystem;
  void Touch(int x, int y, int w, int h);

  std::vector<std::uint8_t> data_;
  PixelRect dirty_{};  // changed since the last upload; empty width when nothing
};

// Six square RGBA8 faces: +X, -X, +Y, -Y, +Z, -Z, sampled with world directions.
class CubeTexture : public Texture {
 public:
  explicit CubeTexture(int size);
  CubeTexture(const CubeTexture& other) = default;

  // size*size pixels, or ignored. Rows run as cube-map images store them, top row first
  // (GL's cube convention), so sampling with a world direction finds what lies that way.
  void SetFace(int face, std::span<const Color32> pixels);
  bool SetFace(int face, const Image& image);  // RGBA, size x size; false otherwise
  void FillFace(int face, Color32 c);
  const std::vector<Color32>& face(int face) const;

 private:
  friend class RenderSystem;
  std::vector<Color32> faces_[6];
};

// A texture and a rectangle of it in pixels, with a border for nine-slicing.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Vector2 offset{0.0f};  // bottom-left corner in pixels
  Vector2 size{0.0f};    // pixels; zero means the whole texture
  Vector4 border{0.0f};  // left, bottom, right, top in pixels
  Vector2 pivot{0.5f};   // 0..1 within the rectangle

  Vector2 pixelSize() const;
  Vector2 uvMin() const;  // texture coordinates of the bottom-left corner
  Vector2 uvMax() const;
};

}  // namespace engine
