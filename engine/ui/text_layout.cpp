/*
 * Turns a UTF-8 string into positioned glyphs from font advances alone. The parser yields styled
 * characters, each with a colour index; their advances feed the line breaker, which returns index
 * ranges into the same array, and LayoutText places the shown ranges by alignment. Best-fit sizing
 * and height measuring run that same path, so their answers agree with a layout at the same
 * settings. Preferred width skips the line breaker and sums advances between newlines.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

constexpr float kFitSlack = 1e-3f;  // widths are sums of the same floats; this only absorbs rounding

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "<color=#RRGGBB[AA]>" at text[i]; returns its length, 0 if it is not one.
std::size_t ReadColorTag(std::string_view text, std::size_t i, Color& color) {
  constexpr std::string_view kOpen = "<color=#";
  if (text.substr(i, kOpen.size()) != kOpen) return 0;
  std::size_t j = i + kOpen.size();
  int digits[8];
  int n = 0;
  while (j < text.size() && n < 8 && HexDigit(text[j]) >= 0) digits[n++] = HexDigit(text[j++]);
  // Six or eight digits must be followed directly by the bracket, so a tag with seven stays plain
  // text. Each pair of digits is one byte: 80 gives 128 / 255, about 0.502.
  if ((n != 6 && n != 8) || j >= text.size() || text[j] != '>') return 0;
  auto channel = [&](int k) { return static_cast<float>(digits[k] * 16 + digits[k + 1]) / 255.0f; };
  color = {channel(0), channel(2), channel(4), n == 8 ? channel(6) : 1.0f};
  return j + 1 - i;
}

// Font advances are per unit of font size. A tab is as wide as four spaces; other control
// characters take no width.
float AdvanceOf(Font& font, char32_t c, float size) {
  if (c == '\t') return font.Advance(' ') * size * 4.0f;
  if (c < 0x20) return 0.0f;
  return font.Advance(c) * size;
}

struct Range {
  int begin, end;  // [begin, end) into the styled chars
};

// Breaks chars into lines; brokeWord is set when a word had to be cut.
void BreakLines(const std::vector<StyledChar>& chars, const std::vector<float>& adv, bool wrap, float maxWidth,
                std::vector<Range>& lines, bool& brokeWord) {
  const int n = static_cast<int>(chars.size());
  int start = 0;
  int lastSpace = -1;
  float width = 0.0f;
  auto sum = [&](int a, int b) {
    float w = 0.0f;
    for (int k = a; k < b; ++k) w += adv[static_cast<std::size_t>(k)];
    return w;
  };
  for (int i = 0; i < n; ++i) {
    const char32_t c = chars[static_cast<std::size_t>(i)].code;
    if (c == '\n') {
      lines.push_back({start, i});
      start = i + 1;
      lastSpace = -1;
      width = 0.0f;
      continue;
    }
    const float a = adv[static_cast<std::size_t>(i)];
    // Each pass closes a line and tests the same character again on the new one. The i > start
    // test lets a character that opens a line stay there however wide it is, so a limit narrower
    // than a glyph still ends the loop.
    while (wrap && i > start && width + a > maxWidth + kFitSlack) {
      if (IsSpace(c)) {  // the overflowing space ends the line and is dropped
        lines.push_back({start, i});
        start = i + 1;
        lastSpace = -1;
        width = 0.0f;
        break;
      }
      // Breaks at the last space and carries the rest of the word down. With advances of 1 and a
      // limit of 5, "aaa bbb" overflows at index 5: the line is [0, 3), the next starts at 4, and
      // width restarts at 1 for the b already passed.
      if (lastSpace >= start) {
        lines.push_back({start, lastSpace});
        start = lastSpace + 1;
        lastSpace = -1;
        width = sum(start, i);
      } else {
        brokeWord = true;
        lines.push_back({start, i});
        start = i;
        width = 0.0f;
      }
    }
    if (start > i) continue;  // this space was dropped
    if (IsSpace(c)) lastSpace = i;
    width += a;
  }
  // The tail is pushed even when empty, so text ending in a newline has an empty last line that
  // counts towards the height.
  lines.push_back({start, n});
}

}  // namespace

void ParseRichText(std::string_view text, bool richText, std::vector<StyledChar>& out, std::vector<Color>& colors) {
  out.clear();
  colors.clear();
  // Indices into colors of the open tags: the top one colours the next character, and closing a
  // tag falls back to the one around it.
  std::vector<int> stack;
  std::size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      Color c;
      if (const std::size_t len = ReadColorTag(text, i, c)) {
        colors.push_back(c);
        stack.push_back(static_cast<int>(colors.size()) - 1);
        i += len;
        continue;
      }
      constexpr std::string_view kClose = "</color>";
      // A closing tag with nothing open is not consumed and shows as text.
      if (!stack.empty() && text.substr(i, kClose.size()) == kClose) {
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    char32_t cp;
    NextCodePoint(text, i, cp);
    if (cp == '\r') continue;
    out.push_back({cp, stack.empty() ? -1 : stack.back()});
  }
}

float LinePitch(Font& font, float fontSize, float lineSpacing) {
  return font.metrics().lineHeight * fontSize * lineSpacing;
}

void LayoutText(std::string_view utf8, const TextSettings& s, TextLayout& out) {
  out = TextLayout{};
  if (!s.font || !(s.fontSize > 0.0f) || utf8.empty()) return;
  Font& font = *s.font;
  std::vector<StyledChar> chars;
  ParseRichText(utf8, s.richText, chars, out.colors);
  if (chars.empty()) return;

  std::vector<float> adv(chars.size());
  for (std::size_t k = 0; k < chars.size(); ++k) adv[k] = AdvanceOf(font, chars[k].code, s.fontSize);

  std::vector<Range> lines;
  BreakLines(chars, adv, s.wrap, s.extents.x, lines, out.brokeWord);
  out.totalLines = static_cast<int>(lines.size());

  const float pitch = LinePitch(font, s.fontSize, s.lineSpacing);
  out.height = pitch * static_cast<float>(lines.size());
  std::size_t shown = lines.size();
  if (s.truncate && pitch > 0.0f) {
    // Whole lines only: a pitch of 20 in a height of 50 shows 2. The slack keeps an exactly
    // fitting line from being lost to rounding, and a negative result becomes zero lines.
    const float fit = std::floor((s.extents.y + kFitSlack) / pitch);
    shown = std::min(shown, static_cast<std::size_t>(std::max(0.0f, fit)));
  }

  const int column = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(s.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  const float block = pitch * static_cast<float>(shown);
  // The y of the block's upper edge. For a height of 100 and a block of 40 it is 100, 70 or 40 for
  // upper, middle and lower.
  const float top = row == 0 ? s.extents.y : row == 1 ? (s.extents.y + block) * 0.5f : block;
  const FontMetrics m = font.metrics();
  // Centres the span from ascender to descender within the pitch, so extra line spacing is shared
  // above and below.
  const float baselineDrop = pitch * 0.5f + (m.ascender + m.descender) * s.fontSize * 0.5f;

  for (std::size_t li = 0; li < shown; ++li) {
    const Range r = lines[li];
    // Trailing spaces are left out of the width so they do not shift centred or right-aligned
    // text; their glyphs are still emitted below.
    int visibleEnd = r.end;
    while (visibleEnd > r.begin && IsSpace(chars[static_cast<std::size_t>(visibleEnd - 1)].code)) --visibleEnd;
    float width = 0.0f;
    for (int k = r.begin; k < visibleEnd; ++k) width += adv[static_cast<std::size_t>(k)];
    TextLine line;
    line.firstGlyph = static_cast<int>(out.glyphs.size());
    line.width = width;
    line.baseline = top - pitch * static_cast<float>(li) - baselineDrop;
    float x = column == 0 ? 0.0f : column == 1 ? (s.extents.x - width) * 0.5f : s.extents.x - width;
    for (int k = r.begin; k < r.end; ++k) {
      const StyledChar& c = chars[static_cast<std::size_t>(k)];
      out.glyphs.push_back({c.code, x, line.baseline, c.color});
      x += adv[static_cast<std::size_t>(k)];
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    out.width = std::max(out.width, width);
    out.lines.push_back(line);
  }
}

// Unlike the width of a laid-out line, this one counts trailing spaces.
float MeasurePreferredWidth(std::string_view utf8, Font& font, float fontSize, bool richText) {
  std::vector<StyledChar> chars;
  std::vector<Color> colors;
  ParseRichText(utf8, richText, chars, colors);
  float widest = 0.0f, width = 0.0f;
  for (const StyledChar& c : chars) {
    if (c.code == '\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      continue;
    }
    width += AdvanceOf(font, c.code, fontSize);
  }
  return std::max(widest, width);
}

float MeasurePreferredHeight(std::string_view utf8, const TextSettings& settings) {
  TextSettings s = settings;
  s.truncate = false;
  TextLayout layout;
  LayoutText(utf8, s, layout);
  return layout.height;
}

int BestFitSize(std::string_view utf8, TextSettings s, int minSize, int maxSize) {
  if (!s.font) return minSize;
  minSize = std::max(1, minSize);
  maxSize = std::max(minSize, maxSize);
  s.truncate = false;
  auto fits = [&](int size) {
    s.fontSize = static_cast<float>(size);
    TextLayout layout;
    LayoutText(utf8, s, layout);
    if (layout.height > s.extents.y + kFitSlack) return false;
    if (s.wrap) return !layout.brokeWord;
    return MeasurePreferredWidth(utf8, *s.font, s.fontSize, s.richText) <= s.extents.x + kFitSlack;
  };
  int lo = minSize, hi = maxSize;  // the answer is in [lo, hi]; lo is the fallback
  while (lo < hi) {
    // Rounds up: with lo 10 and hi 11 it tries 11, whereas trying 10 could set lo to itself and
    // never finish. The search relies on smaller sizes fitting whenever a larger one does.
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace engine
