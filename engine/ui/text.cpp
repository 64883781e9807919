/*
 * Lays out a string and turns its glyphs into textured quads, with a cache for each stage.
 * layout() redoes its work when the text or a setting differs from the stored key, and raises
 * layoutVersion_ when it does. Populate compares that version, the atlas generation and the
 * drawing inputs to decide whether the stored mesh can be used again.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_system.h"

namespace engine {

Font* Text::resolvedFont() const {
  if (font) return font;
  UiSystem* system = ui();
  return system ? &system->defaultFont() : nullptr;
}

TextSettings Text::Settings(Font* f, float size) const {
  TextSettings s;
  s.font = f;
  s.fontSize = size;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.richText = richText;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  // The rectangle's size is part of the settings, so resizing it makes KeyMatches fail and the
  // text is laid out again.
  s.extents = rectTransform().size();
  return s;
}

bool Text::KeyMatches(const TextSettings& settings) const {
  const LayoutKey& k = cachedKey_;
  return cached_ && k.settings == settings && k.bestFit == resizeTextForBestFit && k.minSize == resizeTextMinSize &&
         k.maxSize == resizeTextMaxSize && k.text == text;
}

const TextLayout& Text::layout() {
  const TextSettings settings = Settings(resolvedFont(), static_cast<float>(fontSize));
  if (KeyMatches(settings)) return layout_;
  // The key holds the requested font size, not the best-fit result, so an unchanged request still
  // matches on the next call.
  cachedKey_ = {text, settings, resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize};
  cached_ = true;
  usedSize_ = std::max(0, fontSize);
  if (resizeTextForBestFit && settings.font)
    usedSize_ = BestFitSize(text, settings, resizeTextMinSize, resizeTextMaxSize);
  TextSettings used = settings;
  used.fontSize = static_cast<float>(usedSize_);
  LayoutText(text, used, layout_);
  ++layoutVersion_;
  return layout_;
}

int Text::fontSizeUsed() {
  // usedSize_ is written by layout(), so it must be brought up to date before it is read.
  layout();
  return usedSize_;
}

float Text::preferredWidth() {
  Font* f = resolvedFont();
  // Measures at the requested size; best fit plays no part in the preferred sizes.
  return f ? MeasurePreferredWidth(text, *f, static_cast<float>(std::max(0, fontSize)), richText) : 0.0f;
}

float Text::preferredHeight() {
  Font* f = resolvedFont();
  if (!f) return 0.0f;
  return MeasurePreferredHeight(text, Settings(f, static_cast<float>(std::max(0, fontSize))));
}

void Text::Populate(UiMesh& mesh, const GraphicDrawContext& context) {
  UiSystem* system = ui();
  Font* f = resolvedFont();
  if (!system || !f) return;
  const TextLayout& l = layout();
  if (l.glyphs.empty()) return;
  GlyphAtlas& atlas = system->glyphAtlas();
  const float ppu = context.pixelsPerUnit > 0.0f ? context.pixelsPerUnit : 1.0f;
  // Glyphs are rasterised at screen resolution and scaled back to local units. Size 20 at 1.5
  // pixels per unit uses 30-pixel glyphs at 20 / 30 units per pixel, so a 15-pixel image covers 10
  // units. The lower bound of 1 keeps the next division valid, and sizes above 512 are drawn
  // enlarged.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(usedSize_) * ppu)), 1, 512);
  const float unitsPerPixel = static_cast<float>(usedSize_) / static_cast<float>(pixelSize);
  const Vector2 origin = rectTransform().rect().min();
  // The atlas generation belongs in the key because the stored quads hold atlas coordinates, which
  // are stale once the atlas starts again.
  const MeshKey key{layoutVersion_, atlas.generation(), pixelSize, color, origin};
  if (key == meshKey_ && layoutVersion_ != 0) {
    mesh.Append(mesh_);
    return;
  }

  // A full atlas starts again part-way; build the mesh once more so no glyph is stale.
  mesh_.Clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t generation = atlas.generation();
    for (const LaidGlyph& g : l.glyphs) {
      const GlyphAtlas::Glyph* image = atlas.Get(*f, pixelSize, g.code);
      if (!image || image->width == 0) continue;
      // The lower edge is the baseline plus the top bearing minus the height: with bearing 12 and
      // height 15, the glyph reaches 3 pixels below the baseline.
      const Vector2 lo = origin + Vector2(g.x + static_cast<float>(image->bearingX) * unitsPerPixel,
                                          g.baseline + static_cast<float>(image->bearingY - image->height) * unitsPerPixel);
      const Vector2 hi = lo + Vector2(static_cast<float>(image->width), static_cast<float>(image->height)) * unitsPerPixel;
      // A negative index means the glyph has no colour of its own and takes the component's.
      const Color c = g.color >= 0 ? l.colors[static_cast<std::size_t>(g.color)] : color;
      mesh_.AddRect(lo, hi, Vector2(static_cast<float>(image->x), static_cast<float>(image->y)),
                    Vector2(static_cast<float>(image->x + image->width), static_cast<float>(image->y + image->height)),
                    c, nullptr, UiQuadMode::Glyph);
    }
    if (atlas.generation() == generation) break;
    mesh_.Clear();
  }
  // Reads the generation again, since fetching glyphs may have advanced it. Storing the earlier
  // key would force a needless rebuild next time.
  meshKey_ = {layoutVersion_, atlas.generation(), pixelSize, color, origin};
  mesh.Append(mesh_);
}

bool Text::MayDrawOutsideRect() const {
  return horizontalOverflow == HorizontalWrapMode::Overflow || verticalOverflow == VerticalWrapMode::Overflow;
}

}  // namespace engine
