/*
 * Supplies glyph advances, line metrics and coverage images, either from a font file through
 * FreeType or as plain boxes from fixed numbers. Metrics and advances are fractions of the em, to
 * be multiplied by a font size, while Render works at a given pixel size. LoadFont hands out a
 * FreeTypeFont only after Open has succeeded, so its other methods can count on a valid face.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Atomic, so fonts built on different threads still get different ids.
std::atomic<std::uint32_t> nextFontId{1};

// Advance and Render share the face's single glyph slot, and the advance caches have no lock, so
// one font must not be used by two threads at once.
class FreeTypeFont : public Font {
 public:
  ~FreeTypeFont() override {
    // The face goes before the library that owns it. Either may be null when Open stopped early.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  bool Open(const std::string& path, std::string* error) {
    if (FT_Init_FreeType(&library_) != 0) return Fail(error, "FreeType could not start");
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) return Fail(error, "cannot read font " + path);
    // Units per em is the divisor for every metric, so zero has to be refused here.
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return Fail(error, "not a scalable font: " + path);
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    const float em = static_cast<float>(face_->units_per_EM);
    metrics_.ascender = static_cast<float>(face_->ascender) / em;
    metrics_.descender = static_cast<float>(face_->descender) / em;
    metrics_.lineHeight = static_cast<float>(face_->height) / em;
    // The descender is normally negative, so this adds the two parts: 0.9 - (-0.2) = 1.1.
    if (!(metrics_.lineHeight > 0.0f)) metrics_.lineHeight = metrics_.ascender - metrics_.descender;
    // A negative value means not measured yet; the zeros the array starts with would pass for
    // cached advances.
    ascii_.fill(-1.0f);
    return true;
  }

  FontMetrics metrics() const override { return metrics_; }

  float Advance(char32_t cp) override {
    if (cp < ascii_.size() && ascii_[cp] >= 0.0f) return ascii_[cp];
    if (cp >= ascii_.size()) {
      auto it = advances_.find(cp);
      if (it != advances_.end()) return it->second;
    }
    // Design units, unhinted: layout stays the same at every screen scale.
    float advance = 0.0f;
    // An advance of 1024 units in an em of 2048 gives 0.5. A failed load leaves 0, which is cached
    // too, so it is not tried again.
    if (FT_Load_Char(face_, cp, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
      advance = static_cast<float>(face_->glyph->advance.x) / static_cast<float>(face_->units_per_EM);
    if (cp < ascii_.size())
      ascii_[cp] = advance;
    else
      advances_[cp] = advance;
    return advance;
  }

  bool Render(char32_t cp, int pixelSize, GlyphImage& out) override {
    if (pixelSize <= 0 || pixelSize > 1024) return false;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    if (FT_Load_Char(face_, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_GlyphSlot g = face_->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // Glyphs without pixels, such as a space, return false with out untouched.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.bearingX = g->bitmap_left;
    out.bearingY = g->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
      // FreeType rows lie pitch bytes apart, which can be more than the width, so they are copied
      // one by one into a tightly packed image.
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
      std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return true;
  }

 private:
  static bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  FontMetrics metrics_;
  std::array<float, 128> ascii_{};
  std::unordered_map<char32_t, float> advances_;
};

bool IsBlank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x3000 || cp < 0x20; }

}  // namespace

Font::Font() : id_(nextFontId.fetch_add(1)) {}

std::unique_ptr<Font> LoadFont(const std::string& path, std::string* error) {
  auto font = std::make_unique<FreeTypeFont>();
  // On failure the unique_ptr destroys the half-opened font and so releases what Open had
  // acquired.
  if (!font->Open(path, error)) return nullptr;
  return font;
}

FixedMetricsFont::FixedMetricsFont(float advance, FontMetrics metrics) : advance_(advance), metrics_(metrics) {}

// Draws a solid box standing on the baseline. An advance of 0.5 and an ascender of 0.8 at 20
// pixels give 10 by 16; tiny sizes are raised to 1 pixel so the image is never empty.
bool FixedMetricsFont::Render(char32_t cp, int pixelSize, GlyphImage& out) {
  if (IsBlank(cp) || pixelSize <= 0 || pixelSize > 1024) return false;
  out.width = std::max(1, static_cast<int>(std::lround(advance_ * static_cast<float>(pixelSize))));
  out.height = std::max(1, static_cast<int>(std::lround(metrics_.ascender * static_cast<float>(pixelSize))));
  out.bearingX = 0;
  out.bearingY = out.height;
  out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
  return true;
}

}  // namespace engine
