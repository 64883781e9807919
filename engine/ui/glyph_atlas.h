#pragma once
// GlyphAtlas: rasterised glyphs packed on shelves into one R8 texture, made on
// first use at each (font, pixel size, code point). It grows up to maxSize;
// when even that is full it starts again empty (generation() changes).
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Font;
class Texture2D;

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 512, int maxSize = 2048);
  ~GlyphAtlas();

  struct Glyph {
    int x = 0, y = 0;           // bottom-left corner in atlas pixels (rows bottom to top)
    int width = 0, height = 0;  // 0: nothing to draw
    int bearingX = 0, bearingY = 0;
  };

  // The glyph, rasterised now if new; null when it cannot be placed.
  const Glyph* Get(Font& font, int pixelSize, char32_t codePoint);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  int width() const;
  int height() const;
  std::uint64_t generation() const { return generation_; }  // every Glyph met before a change is stale
  void Clear();

 private:
  bool Place(int w, int h, int& x, int& y);
  bool Grow();

  struct Key {
    std::uint32_t font;
    int size;
    char32_t code;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (static_cast<std::size_t>(k.font) * 1000003u) ^ (static_cast<std::size_t>(k.size) * 7919u) ^ k.code;
    }
  };

  std::shared_ptr<Texture2D> texture_;
  int maxSize_;
  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace engine
