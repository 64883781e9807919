#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// Every code point 0.5 em wide, lines 1 em apart: at size 10 a glyph is 5 wide, a line 10 high.
FixedMetricsFont fixedFont(0.5f, {0.8f, -0.2f, 1.0f});

TextSettings Fixed(Vector2 extents, TextAnchor alignment = TextAnchor::UpperLeft) {
  TextSettings s;
  s.font = &fixedFont;
  s.fontSize = 10;
  s.alignment = alignment;
  s.extents = extents;
  return s;
}

std::vector<std::string> Lines(std::string_view text, const TextSettings& s) {
  TextLayout l;
  LayoutText(text, s, l);
  std::vector<std::string> out;
  for (const TextLine& line : l.lines) {
    std::string t;
    for (int i = 0; i < line.glyphCount; ++i) AppendUtf8(t, l.glyphs[static_cast<std::size_t>(line.firstGlyph + i)].code);
    out.push_back(t);
  }
  return out;
}

TEST(TextLayout, WrapsAtWordsAndBreaksLongWords) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 100, {"one two three"}},
      {"one two three", 40, {"one two", "three"}},  // "one two" is 7 x 5 = 35 wide
      {"one two three", 35, {"one two", "three"}},  // exactly full
      {"one two three", 34, {"one", "two", "three"}},
      {"abcdefghij", 25, {"abcde", "fghij"}},         // no space: cut by character
      {"a\nb\n\nc", 100, {"a", "b", "", "c"}},
      {"trailing\n", 100, {"trailing", ""}},
      {"", 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, Fixed({c.width, 1000})), c.lines) << c.text << " @" << c.width;

  TextSettings noWrap = Fixed({10, 1000});
  noWrap.wrap = false;
  EXPECT_EQ(Lines("one two three", noWrap), std::vector<std::string>{"one two three"});
}

TEST(TextLayout, AlignmentPlacesLinesInTheRectangle) {
  struct Case {
    TextAnchor alignment;
    float x, baseline;  // of the first glyph of "ab" (10 wide, one 10-high line) in a 100 x 50 rectangle
  };
  // The baseline sits 8 below the line's top (ascender 0.8 of a 10-unit line).
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 42},   {TextAnchor::UpperCenter, 45, 42}, {TextAnchor::UpperRight, 90, 42},
      {TextAnchor::MiddleLeft, 0, 22},  {TextAnchor::MiddleCenter, 45, 22}, {TextAnchor::LowerRight, 90, 2},
  };
  for (const Case& c : cases) {
    TextLayout l;
    LayoutText("ab", Fixed({100, 50}, c.alignment), l);
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, c.x) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(l.glyphs[0].baseline, c.baseline) << static_cast<int>(c.alignment);
  }
  // Trailing spaces do not push a right-aligned line.
  TextLayout l;
  LayoutText("ab  ", Fixed({100, 50}, TextAnchor::UpperRight), l);
  EXPECT_FLOAT_EQ(l.glyphs[0].x, 90.0f);
}

TEST(TextLayout, TruncatesLinesThatDoNotFitAndMeasuresThemAll) {
  TextSettings s = Fixed({100, 25});  // room for two 10-high lines
  TextLayout l;
  LayoutText("a\nb\nc", s, l);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(l.totalLines, 3);
  EXPECT_FLOAT_EQ(l.height, 30.0f);
  s.truncate = false;
  LayoutText("a\nb\nc", s, l);
  EXPECT_EQ(l.lines.size(), 3u);
  s.lineSpacing = 2.0f;
  EXPECT_FLOAT_EQ(MeasurePreferredHeight("a\nb\nc", s), 60.0f);
}

TEST(TextLayout, ColourTagsReplaceTheColourAndAreNotMeasured) {
  std::vector<StyledChar> chars;
  std::vector<Color> colors;
  ParseRichText("a<color=#FF000080>b<color=#00ff00>c</color>d</color>e", true, chars, colors);
  ASSERT_EQ(chars.size(), 5u);
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(chars[0].color, -1);
  EXPECT_EQ(chars[1].color, 0);
  EXPECT_EQ(chars[2].color, 1);
  EXPECT_EQ(chars[3].color, 0);
  EXPECT_EQ(chars[4].color, -1);
  EXPECT_FLOAT_EQ(colors[0].r, 1.0f);
  EXPECT_NEAR(colors[0].a, 128 / 255.0f, 1e-6f);  // the tag's alpha, not the element's
  EXPECT_FLOAT_EQ(colors[1].a, 1.0f);

  // Malformed tags, stray closers, and every tag with rich text off, are shown as written.
  struct Case {
    const char* text;
    bool rich;
    float width;  // at 5 per code point
  };
  const Case cases[] = {{"<color=#FF0000>ab</color>", true, 10},
                        {"<color=#FF0000>ab</color>", false, 25 * 5},
                        {"<color=#FF00>ab", true, 15 * 5},
                        {"ab</color>", true, 10 * 5},
                        {"<b>ab</b>", true, 9 * 5}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MeasurePreferredWidth(c.text, fixedFont, 10, c.rich), c.width) << c.text;
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s = Fixed({100, 30});
  // "abcd efgh" at size n: words are 2n wide, a line 1n high.
  // One line of 9 code points fits up to 22 (99 wide); at 23 it wraps into two lines, 46 high.
  EXPECT_EQ(BestFitSize("abcd efgh", s, 5, 40), 22);
  EXPECT_EQ(BestFitSize("abcd\nefgh\nijkl", s, 5, 40), 10);
  EXPECT_EQ(BestFitSize("abcdefghijklmnopqrstuvwxyz", Fixed({10, 10}), 5, 40), 5);  // nothing fits: the minimum
}

TEST(Text, MeasuresWithTheBundledFont) {
  UiFixture f;
  Text* t = DefaultControls::CreateText(f.root(), "t", "Hello");
  t->fontSize = 20;
  const float hello = t->preferredWidth();
  // DejaVu Sans's advances, in its 2048 units per em: H 1540, e 1260, l 569, o 1253.
  EXPECT_NEAR(hello, 20.0f * 5191.0f / 2048.0f, 1e-3f);
  t->text = "iiii";
  const float narrow = t->preferredWidth();
  t->text = "MMMM";
  EXPECT_GT(t->preferredWidth(), narrow * 2);
  t->text = "<color=#ff0000ff>Hello</color>";
  EXPECT_FLOAT_EQ(t->preferredWidth(), hello);
  t->richText = false;
  EXPECT_GT(t->preferredWidth(), hello * 3);

  // Any UTF-8: accents, Cyrillic, CJK fallbacks, and broken bytes all measure.
  t->richText = true;
  for (const char* s : {"Zoë", "Гонка", "\xE2\x82\xAC 5", "bad \xFF\xFE bytes"}) {
    t->text = s;
    EXPECT_GT(t->preferredWidth(), 0.0f) << s;
  }

  // Wrapping at the rectangle's width gives whole lines of the line height.
  t->text = "The quick brown fox jumps over the lazy dog";
  RectTransform::Of(t->gameObject()).SetSizeDelta({150, 30});
  const float lineHeight = 20.0f * 2384.0f / 2048.0f;  // the font's line height
  const float h = t->preferredHeight();
  EXPECT_GT(h, lineHeight * 2.5f);
  EXPECT_NEAR(static_cast<float>(t->layout().totalLines) * lineHeight, h, 1e-3f);
  EXPECT_EQ(t->layout().lines.size(), 1u);  // only one fits a 30-unit rectangle
}

TEST(GlyphAtlas, RasterisesEachGlyphOnceAndGrowsWithoutMovingThem) {
  UiFixture f;
  GlyphAtlas atlas(32, 256);
  Font& font = f.ui->defaultFont();
  const GlyphAtlas::Glyph* a = atlas.Get(font, 24, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->width, 5);
  EXPECT_GT(a->height, 10);
  const GlyphAtlas::Glyph first = *a;
  EXPECT_EQ(atlas.Get(font, 24, 'A'), a);
  EXPECT_NE(atlas.Get(font, 12, 'A'), a);       // another size is another glyph
  EXPECT_EQ(atlas.Get(font, 24, ' ')->width, 0);  // nothing to draw

  // The glyph's pixels are in the texture, right way up: coverage somewhere inside its box.
  auto covered = [&](const GlyphAtlas::Glyph& g) {
    int sum = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
      for (int x = g.x; x < g.x + g.width; ++x) sum += atlas.texture()->GetPixel(x, y).r;
    return sum;
  };
  EXPECT_GT(covered(first), 0);

  const std::uint64_t generation = atlas.generation();
  for (char32_t c = 'a'; c <= 'z'; ++c) atlas.Get(font, 24, c);
  EXPECT_GT(atlas.width(), 32);
  EXPECT_EQ(atlas.generation(), generation);
  const GlyphAtlas::Glyph* again = atlas.Get(font, 24, 'A');
  EXPECT_EQ(again->x, first.x);
  EXPECT_EQ(again->y, first.y);
  EXPECT_EQ(covered(*again), covered(first));

  // Past the largest size the atlas starts again rather than failing.
  int restarts = 0;
  {
    ScopedLogSink sink([&](LogLevel, std::string_view m) { restarts += m.find("glyph atlas full") != m.npos; });
    for (char32_t c = 0x400; c < 0x460; ++c) EXPECT_NE(atlas.Get(font, 60, c), nullptr);
  }
  EXPECT_GT(restarts, 0);
  EXPECT_EQ(atlas.generation(), generation + static_cast<std::uint64_t>(restarts));
  EXPECT_LE(atlas.width(), 256);
}

TEST(Utf8, SanitiseKeepsPrintableWellFormedCodePoints) {
  struct Case {
    std::string in;
    std::size_t limit;
    std::string out;
  };
  const Case cases[] = {
      {"Zoë 42", 0, "Zoë 42"},
      {"a\tb\nc\rd\x7F" "e", 0, "abcde"},
      {"\xC3\x28x", 0, "(x"},               // broken sequence dropped, the next byte kept
      {"\xE0\x80\xAFx", 0, "x"},            // overlong
      {"\xED\xA0\x80x", 0, "x"},            // surrogate
      {"\xC2\x85x", 0, "x"},                // C1 control
      {"\xEF\xBF\xBFx", 0, "x"},            // noncharacter
      {"Гонка", 3, "Гон"},
      {"\xF0\x9F\x8F\x81 flag", 2, "\xF0\x9F\x8F\x81 "},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitisePrintable(c.in, c.limit), c.out) << c.in;
  EXPECT_EQ(CountCodePoints("Zoë"), 3u);
}

}  // namespace
