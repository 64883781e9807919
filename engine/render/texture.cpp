/*
 * Keeps texture pixels in memory and tracks what has changed, so that stale device copies can be
 * recognised. Texture2D stores bytes with the bottom row first, and its writes end in Touch, which
 * raises the version and grows a single dirty rectangle. CubeTexture has no rectangle and only
 * raises the version when a face is replaced. Rejected writes leave the version as it was. Sprite
 * converts a pixel rectangle to texture coordinates using its texture's size.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

int ClampSize(int v) { return std::clamp(v, 1, Texture::kMaxSize); }

// CubeTexture::face returns a reference, so the result for a bad index needs storage that outlives
// the call.
const std::vector<Color32> kNoFace;

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, TextureShape shape)
    : width_(ClampSize(width)), height_(ClampSize(height)), format_(format), shape_(shape) {}

// The version, the device handle and the uploaded sampler state keep their initial values, so a
// copy does not share the handle of its source.
Texture::Texture(const Texture& other)
    : name(other.name),
      filter(other.filter),
      wrap(other.wrap),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      shape_(other.shape_) {}

// --- Texture2D -----------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture(width, height, format == TextureFormat::R8 ? TextureFormat::R8 : TextureFormat::RGBA8,
              TextureShape::Flat) {
  // Uses the clamped members, not the arguments, and widens before multiplying. The largest RGBA8
  // texture takes 8192 * 8192 * 4 = 268,435,456 bytes.
  data_.assign(static_cast<std::size_t>(width_) * height_ * channels(), 0);
  dirty_ = {0, 0, width_, height_};
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image) {
  if (image.empty() || (image.channels != 4 && image.channels != 1)) return nullptr;
  const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * image.channels;
  // The row copies below rely on this exact byte count. Oversized images are refused because the
  // constructor would clamp them and the rows would no longer line up.
  if (image.pixels.size() != expected || image.width > kMaxSize || image.height > kMaxSize) return nullptr;
  auto tex = std::make_shared<Texture2D>(image.width, image.height,
                                         image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA8);
  const std::size_t row = static_cast<std::size_t>(image.width) * image.channels;
  // With a height of 3, image row 0 lands in texture row 2 and row 2 in row 0.
  for (int y = 0; y < image.height; ++y)  // image rows run top down; textures bottom up
    std::memcpy(tex->data_.data() + row * static_cast<std::size_t>(image.height - 1 - y),
                image.pixels.data() + row * static_cast<std::size_t>(y), row);
  // The copy above bypasses Touch, so the change is recorded here.
  tex->Apply();
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path, std::string* error) {
  Image img = Image::LoadPng(path, error);
  if (img.empty()) return nullptr;
  auto tex = FromImage(img);
  if (tex) tex->name = path;
  return tex;
}

// Grows the dirty area to the bounding box of the old and new rectangles. Dirty {2, 2, 1, 1}
// touched at (5, 3) with size 1 x 1 becomes {2, 2, 4, 2}, which includes pixels that did not
// change. Callers pass rectangles already inside the texture.
void Texture2D::Touch(int x, int y, int w, int h) {
  ++version_;
  if (dirty_.width <= 0 || dirty_.height <= 0) {
    dirty_ = {x, y, w, h};
    return;
  }
  const int x0 = std::min(dirty_.x, x), y0 = std::min(dirty_.y, y);
  const int x1 = std::max(dirty_.x + dirty_.width, x + w), y1 = std::max(dirty_.y + dirty_.height, y + h);
  dirty_ = {x0, y0, x1 - x0, y1 - y0};
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In an RGBA8 texture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * channels();
  data_[i] = c.r;
  if (channels() == 4) {
    data_[i + 1] = c.g;
    data_[i + 2] = c.b;
    data_[i + 3] = c.a;
  }
  Touch(x, y, 1, 1);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * channels();
  // One-channel pixels read back as opaque grey.
  if (channels() == 1) return {data_[i], data_[i], data_[i], 255};
  return {data_[i], data_[i + 1], data_[i + 2], data_[i + 3]};
}

void Texture2D::SetPixels(std::span<const Color32> pixels) {
  if (pixels.size() != static_cast<std::size_t>(width_) * height_) return;
  if (channels() == 4) {
    // Needs Color32 to be exactly four bytes in r, g, b, a order, matching the layout SetPixel
    // writes.
    std::memcpy(data_.data(), pixels.data(), data_.size());
  } else {
    for (std::size_t i = 0; i < pixels.size(); ++i) data_[i] = pixels[i].r;
  }
  Touch(0, 0, width_, height_);
}

void Texture2D::SetRegion(int x, int y, int width, int height, std::span<const std::uint8_t> bytes) {
  // Must precede the size test, where a negative value cast to size_t would become huge.
  if (width <= 0 || height <= 0) return;
  const std::size_t c = static_cast<std::size_t>(channels());
  if (bytes.size() < static_cast<std::size_t>(width) * height * c) return;
  // Clips to the texture. With x = -2 and width = 5 on a texture 10 wide, x0 is 0 and x1 is 3, so
  // each row copies 3 pixels starting at source column 2.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    // The source stride stays the caller's full width even when the region is clipped.
    const std::uint8_t* src = bytes.data() + (static_cast<std::size_t>(row - y) * width + (x0 - x)) * c;
    std::uint8_t* dst = data_.data() + (static_cast<std::size_t>(row) * width_ + x0) * c;
    std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * c);
  }
  Touch(x0, y0, x1 - x0, y1 - y0);
}

void Texture2D::Fill(Color32 c) {
  const std::vector<Color32> px(static_cast<std::size_t>(width_) * height_, c);
  SetPixels(px);
}

void Texture2D::Apply() { Touch(0, 0, width_, height_); }

// --- CubeTexture -----------------------------------------------------------------

CubeTexture::CubeTexture(int size) : Texture(size, size, TextureFormat::RGBA8, TextureShape::Cube) {
  for (auto& f : faces_) f.assign(static_cast<std::size_t>(width_) * height_, Color32{0, 0, 0, 255});
}

void CubeTexture::SetFace(int face, std::span<const Color32> pixels) {
  // The index is tested first because the size test already reads faces_[face].
  if (face < 0 || face > 5 || pixels.size() != faces_[face].size()) return;
  faces_[face].assign(pixels.begin(), pixels.end());
  ++version_;
}

bool CubeTexture::SetFace(int face, const Image& image) {
  if (face < 0 || face > 5 || image.channels != 4 || image.width != width_ || image.height != height_) return false;
  if (image.pixels.size() != faces_[face].size() * 4) return false;
  // No row flip here, unlike Texture2D::FromImage, since cube faces are stored top row first.
  std::memcpy(faces_[face].data(), image.pixels.data(), image.pixels.size());
  ++version_;
  return true;
}

void CubeTexture::FillFace(int face, Color32 c) {
  if (face < 0 || face > 5) return;
  std::fill(faces_[face].begin(), faces_[face].end(), c);
  ++version_;
}

const std::vector<Color32>& CubeTexture::face(int face) const {
  if (face < 0 || face > 5) return kNoFace;
  return faces_[face];
}

// --- Sprite ------------------------------------------------------------------------

Vector2 Sprite::pixelSize() const {
  if (size.x > 0.0f && size.y > 0.0f) return size;
  if (!texture) return Vector2(0.0f);
  return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vector2 Sprite::uvMin() const {
  if (!texture) return Vector2(0.0f);
  return offset / Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

Vector2 Sprite::uvMax() const {
  if (!texture) return Vector2(1.0f);
  // For a 200 x 100 texture, offset (50, 0) and size (100, 50) give uvMin (0.25, 0) and uvMax
  // (0.75, 0.5).
  return (offset + pixelSize()) / Vector2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

}  // namespace engine
