/*
 * Reads single pixels from CPU-side images and loads and saves whole images through stb. Lookups
 * outside the image return a fixed fallback instead of failing. Loading checks the file size, then
 * the header's dimensions, and only then decodes, so oversized input is rejected before its pixels
 * are unpacked.
 */
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/render_types.h"

namespace engine {

namespace {
constexpr std::uintmax_t kMaxPngBytes = 64u << 20;
}  // namespace

Color32 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Rows are tightly packed: in a 4-wide, 4-channel image, pixel (1, 2) starts at (2 * 4 + 1) * 4
  // = 36.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * channels;
  if (i + channels > pixels.size()) return {0, 0, 0, 0};
  if (channels == 1) return {pixels[i], pixels[i], pixels[i], 255};
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool Image::WritePng(const std::string& path) const {
  if (empty() || (channels != 1 && channels != 4)) return false;
  // stbi_write_png reads width * height * channels bytes through the raw pointer, so a shorter
  // buffer would be overrun.
  if (pixels.size() != static_cast<std::size_t>(width) * height * channels) return false;
  // Written beside the final name and renamed, so a reader never sees half a file.
  const std::string temp = path + ".tmp";
  if (!stbi_write_png(temp.c_str(), width, height, channels, pixels.data(), width * channels)) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::remove(temp.c_str());
  return !ec;
}

Image Image::LoadPng(const std::string& path, std::string* error) {
  Image img;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > kMaxPngBytes) {
    if (error) *error = "'" + path + "' is missing, empty or too large";
    return img;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info(path.c_str(), &w, &h, &n) || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    if (error) *error = "'" + path + "' is not an image of at most 8192 x 8192 pixels";
    return img;
  }
  // The final 4 forces RGBA output; n still reports the file's own channel count, so channels is
  // set to 4 and not to n.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = "'" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded");
    return img;
  }
  img.width = w;
  img.height = h;
  img.channels = 4;
  img.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

float DepthImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 1.0f;
  const std::size_t i = static_cast<std::size_t>(y) * width + x;
  return i < values.size() ? values[i] : 1.0f;
}

}  // namespace engine
