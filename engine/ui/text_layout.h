#pragma once
// Text layout: rich-text colour tags, line breaking, alignment and measuring,
// from font metrics alone. Positions are in local units from the lower-left
// corner of the text's rectangle, y up.
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  Font* font = nullptr;
  float fontSize = 14.0f;
  float lineSpacing = 1.0f;  // times the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;       // break lines at the rectangle's width
  bool truncate = true;   // drop lines that do not fit the rectangle's height
  Vector2 extents{0.0f};  // the rectangle's size
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// A code point with its colour: -1 the element's colour, else an index into TextLayout::colors.
struct StyledChar {
  char32_t code;
  int color;
};

struct LaidGlyph {
  char32_t code;
  float x;         // pen position
  float baseline;  // y of the baseline
  int color;
};

struct TextLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  float width = 0.0f;  // without trailing spaces
  float baseline = 0.0f;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;  // the shown lines' glyphs, spaces included
  std::vector<TextLine> lines;    // shown lines
  std::vector<Color> colors;      // colours of the rich-text tags
  int totalLines = 0;             // before truncation
  float width = 0.0f;             // widest shown line
  float height = 0.0f;            // every line, truncated or not, times the line pitch
  bool brokeWord = false;         // some word was longer than a line
};

// Colour tags: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, nested. A
// tag's colour replaces the element's colour, alpha included. Anything else
// (and everything when richText is off) is shown as written.
void ParseRichText(std::string_view utf8, bool richText, std::vector<StyledChar>& out, std::vector<Color>& colors);

void LayoutText(std::string_view utf8, const TextSettings& settings, TextLayout& out);

// The widest line without wrapping (only "\n" breaks lines), tags not counted.
float MeasurePreferredWidth(std::string_view utf8, Font& font, float fontSize, bool richText);
// The height of every line, wrapped at settings.extents.x when settings.wrap is set.
float MeasurePreferredHeight(std::string_view utf8, const TextSettings& settings);

// The largest whole size in [minSize, maxSize] at which the text fits the
// extents (wrapped without breaking words, or unwrapped); minSize when none does.
int BestFitSize(std::string_view utf8, TextSettings settings, int minSize, int maxSize);

float LinePitch(Font& font, float fontSize, float lineSpacing);

}  // namespace engine
