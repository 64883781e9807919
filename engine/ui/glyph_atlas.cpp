/*
 * Renders each glyph on first request and keeps it in a shared coverage texture, packed left to
 * right on shelves that stack upwards. Get answers from the map, or renders, asks Place for room
 * and uploads; Place calls Grow when the texture is too small. Growth keeps stored positions
 * valid, while Clear drops them all and raises the generation, so callers must then fetch their
 * glyphs again.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {
namespace {
constexpr int kPad = 1;  // empty pixels between glyphs, so bilinear sampling never bleeds
}

GlyphAtlas::GlyphAtlas(int size, int maxSize)
    : texture_(std::make_shared<Texture2D>(std::clamp(size, 16, 8192), std::clamp(size, 16, 8192), TextureFormat::R8)),
      maxSize_(std::clamp(maxSize, 16, 8192)) {
  texture_->name = "glyph atlas";
}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::width() const { return texture_->width(); }
int GlyphAtlas::height() const { return texture_->height(); }

void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // The pixels are zeroed too: a new glyph writes only its own rectangle, so old coverage would
  // otherwise remain in the padding around it.
  texture_->SetRegion(0, 0, width(), height(),
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width()) * height(), 0));
  ++generation_;
}

// Doubles both sides up to maxSize_, so 512 goes to 1024, then 2048, then false at a limit of
// 2048. The texture object is replaced, so a pointer taken from texture() earlier still holds the
// smaller one.
bool GlyphAtlas::Grow() {
  const int w = width(), h = height();
  if (w >= maxSize_ && h >= maxSize_) return false;
  // Glyphs keep their pixel places, so only the uv scale changes.
  auto bigger = std::make_shared<Texture2D>(std::min(w * 2, maxSize_), std::min(h * 2, maxSize_), TextureFormat::R8);
  bigger->name = texture_->name;
  bigger->filter = texture_->filter;
  bigger->SetRegion(0, 0, w, h, texture_->data());
  texture_ = std::move(bigger);
  return true;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  for (;;) {
    // Checked before the shelf step, so that a glyph is known to fit on an empty shelf.
    if (w + kPad > width()) {
      if (!Grow()) return false;
      continue;
    }
    // At width 512 with shelfX_ 500, a glyph 20 wide needs 521, so it opens a new shelf above the
    // tallest glyph of this one.
    if (shelfX_ + w + kPad > width()) {  // next shelf
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > height()) {
      if (!Grow()) return false;
      continue;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h + kPad);
    return true;
  }
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(Font& font, int pixelSize, char32_t codePoint) {
  const Key key{font.id(), pixelSize, codePoint};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  Glyph g;
  GlyphImage image;
  if (font.Render(codePoint, pixelSize, image) && image.width > 0 && image.height > 0) {
    int x = 0, y = 0;
    if (!Place(image.width, image.height, x, y)) {
      LogWarning("glyph atlas full: starting it again");
      Clear();
      if (!Place(image.width, image.height, x, y)) return nullptr;  // larger than the whole atlas
    }
    // FreeType rows run top to bottom; the texture's run bottom to top.
    std::vector<std::uint8_t> flipped(image.coverage.size());
    for (int row = 0; row < image.height; ++row)
      std::copy_n(image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width, image.width,
                  flipped.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - row) * image.width);
    texture_->SetRegion(x, y, image.width, image.height, flipped);
    g = {x, y, image.width, image.height, image.bearingX, image.bearingY};
  }
  // Glyphs without an image are stored with zero size, so they are not rendered again. The pointer
  // survives later insertions but not Clear.
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
