#pragma once
// Fonts for interface text: metrics for layout (no GPU needed) and glyph
// images for the atlas. LoadFont reads TrueType files through FreeType;
// FixedMetricsFont gives every code point the same advance, for exact tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Vertical metrics per unit of font size (a size-20 font has lineHeight 20 x this).
struct FontMetrics {
  float ascender = 0.8f;    // top of tall glyphs above the baseline
  float descender = -0.2f;  // bottom of descending glyphs, below the baseline (negative)
  float lineHeight = 1.0f;  // baseline to baseline
};

// One glyph rasterised at a pixel size; rows run top to bottom.
struct GlyphImage {
  int width = 0, height = 0;
  int bearingX = 0;  // pixels from the pen to the image's left edge
  int bearingY = 0;  // pixels from the baseline up to the image's top edge
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  Font();
  virtual ~Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  virtual FontMetrics metrics() const = 0;
  virtual float Advance(char32_t codePoint) = 0;  // per unit of font size
  // False when the glyph has no image (a space) or cannot be rendered.
  virtual bool Render(char32_t codePoint, int pixelSize, GlyphImage& out) = 0;

  std::uint32_t id() const { return id_; }  // distinct for every font made in this process

 private:
  std::uint32_t id_;
};

// A TrueType or OpenType font from a file; null (with error set) when it cannot be read.
std::unique_ptr<Font> LoadFont(const std::string& path, std::string* error = nullptr);

class FixedMetricsFont : public Font {
 public:
  explicit FixedMetricsFont(float advance = 0.5f, FontMetrics metrics = {});
  FontMetrics metrics() const override { return metrics_; }
  float Advance(char32_t) override { return advance_; }
  bool Render(char32_t codePoint, int pixelSize, GlyphImage& out) override;  // a solid box; nothing for spaces

 private:
  float advance_;
  FontMetrics metrics_;
};

}  // namespace engine
