#pragma once
// Text: a UTF-8 string drawn with a font from the glyph atlas, aligned,
// wrapped and clipped in its rectangle. Measuring needs no GPU.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

class Text : public Graphic {
  CS_COMPONENT(Text)

 public:
  std::string text;
  Font* font = nullptr;  // null: the interface's default font (DejaVu Sans)
  int fontSize = 14;     // local units
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool richText = true;  // colour tags; off shows them as written (player names)
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;  // pick the largest size in [min, max] that fits
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  float preferredWidth();   // widest line unwrapped, tags not counted
  float preferredHeight();  // every line wrapped at the rectangle's width
  int fontSizeUsed();       // fontSize, or the best-fit size
  const TextLayout& layout();  // the current layout (cached until something changes)
  Font* resolvedFont() const;

  void Populate(UiMesh& mesh, const GraphicDrawContext& context) override;
  bool MayDrawOutsideRect() const override;

 private:
  TextSettings Settings(Font* f, float size) const;
  struct LayoutKey {
    std::string text;
    TextSettings settings;
    bool bestFit = false;
    int minSize = 0, maxSize = 0;
  };
  bool KeyMatches(const TextSettings& settings) const;

  LayoutKey cachedKey_;
  bool cached_ = false;
  int usedSize_ = 0;
  TextLayout layout_;
  std::uint64_t layoutVersion_ = 0;
  // The glyph quads of the last Populate, reused while nothing they depend on changed.
  struct MeshKey {
    std::uint64_t layoutVersion = 0, atlasGeneration = 0;
    int pixelSize = 0;
    Color color;
    Vector2 origin{0.0f};
    bool operator==(const MeshKey&) const = default;
  };
  MeshKey meshKey_;
  UiMesh mesh_;
};

}  // namespace engine
