// The interface drawn on real GL (Mesa llvmpipe under SDL's offscreen driver,
// the render tests' 160 x 120 window), checked by sampling the frame read back
// before it is presented. The frame is saved under the build folder
// (ui-shots/) to be looked at.
#include <gtest/gtest.h>

#include "engine/render/render_test_support.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using render_test::ColorNear;
using ui_test::UiFixture;

class CanvasDrawing : public render_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    input_ = engine().AddSystem<Input>();
    input_->SetAxisTable({UiFixture::Axis("Submit", Key::Return, Key::Unknown),
                          UiFixture::Axis("Cancel", Key::Escape, Key::Unknown),
                          UiFixture::Axis("Horizontal", Key::Right, Key::Left),
                          UiFixture::Axis("Vertical", Key::Up, Key::Down)});
    ui_ = engine().AddSystem<UiSystem>(engine());
    canvas_ = DefaultControls::CreateCanvas(engine());
    canvas_->referenceResolution = {kWidth, kHeight};
    DefaultControls::CreateEventSystem(engine());
  }

  // Canvas units are pixels here, y up; images are read from the top.
  static Color32 At(const Image& img, int x, int y) { return img.At(x, kHeight - 1 - y); }
  // Pixels in a rectangle (canvas units) that pass a test.
  template <class F>
  static int Count(const Image& img, int x0, int y0, int x1, int y1, F&& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(img, x, y)) ? 1 : 0;
    return n;
  }

  Input* input_ = nullptr;
  UiSystem* ui_ = nullptr;
  Canvas* canvas_ = nullptr;
};

TEST_F(CanvasDrawing, ImagesSlicedPanelsTextAndAPressedButton) {
  GameObject& root = canvas_->gameObject();
  UiImage* background = DefaultControls::CreateImage(root, "background", {0.1f, 0.1f, 0.3f, 1.0f});
  RectTransform::Of(background->gameObject()).Stretch();

  UiImage* red = DefaultControls::CreateImage(root, "red", {1, 0, 0, 1});
  UiFixture::Place(red->gameObject(), {5, 5}, {30, 20});

  UiImage* half = DefaultControls::CreateImage(root, "half", {0, 1, 0, 1});
  UiFixture::Place(half->gameObject(), {40, 5}, {30, 20});
  half->type = ImageType::Filled;
  half->fillAmount = 0.5f;

  // A 16 x 16 sprite: a 4-pixel white frame round a grey middle, nine-sliced to 80 x 30.
  auto frame = std::make_shared<Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
      frame->SetPixel(x, y, edge ? Color32{255, 255, 255, 255} : Color32{128, 128, 128, 255});
    }
  frame->filter = FilterMode::Point;
  UiImage* panel = DefaultControls::CreateImage(root, "panel");
  UiFixture::Place(panel->gameObject(), {75, 5}, {80, 30});
  panel->sprite.texture = frame;
  panel->sprite.border = {4, 4, 4, 4};
  panel->type = ImageType::Sliced;

  // Three lines of white text, left, centre and right in 150 x 14 rows.
  const TextAnchor alignments[] = {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight};
  for (int i = 0; i < 3; ++i) {
    Text* t = DefaultControls::CreateText(root, "line" + std::to_string(i), "Wwww");
    UiFixture::Place(t->gameObject(), {5, 102.0f - 16 * i}, {150, 14});
    t->fontSize = 11;
    t->color = Color::White();
    t->alignment = alignments[i];
  }

  Button* button = DefaultControls::CreateButton(root, "button", "OK");
  UiFixture::Place(button->gameObject(), {5, 40}, {60, 24});
  button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  button->gameObject().GetComponentInChildren<Text>()->fontSize = 14;

  input_->Push(MouseMoveEvent{{60, 60}});  // on the button, off its label
  input_->Push(MouseButtonEvent{0, true});
  const Image img = Frame("ui_images_panels_text_button");
  ASSERT_EQ(img.width, kWidth);

  const Color32 backdrop{26, 26, 77, 255};
  EXPECT_TRUE(ColorNear(At(img, 20, 15), {255, 0, 0, 255})) << "red image";
  EXPECT_TRUE(ColorNear(At(img, 155, 2), backdrop)) << "background";
  EXPECT_TRUE(ColorNear(At(img, 47, 15), {0, 255, 0, 255})) << "filled half";
  EXPECT_TRUE(ColorNear(At(img, 62, 15), backdrop)) << "unfilled half";
  // Sliced: the frame keeps its 4-pixel width at the corners and edges; the middle stretches.
  EXPECT_TRUE(ColorNear(At(img, 76, 6), {255, 255, 255, 255})) << "corner";
  EXPECT_TRUE(ColorNear(At(img, 115, 7), {255, 255, 255, 255})) << "bottom edge";
  EXPECT_TRUE(ColorNear(At(img, 153, 20), {255, 255, 255, 255})) << "right edge";
  EXPECT_TRUE(ColorNear(At(img, 80, 20), {128, 128, 128, 255})) << "middle next to the edge";
  EXPECT_TRUE(ColorNear(At(img, 115, 20), {128, 128, 128, 255})) << "middle";
  // The pressed tint: white x 0.5, with the dark label in the middle.
  EXPECT_TRUE(ColorNear(At(img, 8, 43), {128, 128, 128, 255})) << "pressed button";
  EXPECT_GT(Count(img, 20, 42, 50, 62, [](Color32 c) { return c.r < 60; }), 15) << "button label";

  // Each text line lights only its own third of its row.
  struct Row {
    int y;
    bool left, centre, right;
  };
  const Row rows[] = {{102, true, false, false}, {86, false, true, false}, {70, false, false, true}};
  auto lit = [](Color32 c) { return c.r > 160; };
  for (const Row& r : rows) {
    EXPECT_EQ(Count(img, 5, r.y, 55, r.y + 14, lit) > 10, r.left) << "row " << r.y << " left";
    EXPECT_EQ(Count(img, 55, r.y, 105, r.y + 14, lit) > 10, r.centre) << "row " << r.y << " centre";
    EXPECT_EQ(Count(img, 105, r.y, 155, r.y + 14, lit) > 10, r.right) << "row " << r.y << " right";
  }
}

// Glyphs stand on the baseline the right way up: "g" hangs below it, "a" does not,
// and the tall "l" reaches above the "a".
TEST_F(CanvasDrawing, GlyphsSitOnTheBaseline) {
  GameObject& root = canvas_->gameObject();
  Text* t = DefaultControls::CreateText(root, "t", "agl");
  UiFixture::Place(t->gameObject(), {10, 40}, {140, 60});
  t->fontSize = 40;
  t->color = Color::White();
  const Image img = Frame("ui_glyph_baseline");
  // Columns of each glyph: advances a 0.613 em, g 0.635 em at 40 units.
  struct Span {
    int x0, x1;
  };
  const Span a{10, 34}, g{35, 59}, l{61, 70};
  auto lowest = [&](Span s) {
    for (int y = 0; y < kHeight; ++y)
      if (Count(img, s.x0, y, s.x1, y + 1, [](Color32 c) { return c.r > 128; }) > 0) return y;
    return -1;
  };
  auto highest = [&](Span s) {
    for (int y = kHeight - 1; y >= 0; --y)
      if (Count(img, s.x0, y, s.x1, y + 1, [](Color32 c) { return c.r > 128; }) > 0) return y;
    return -1;
  };
  ASSERT_GE(lowest(a), 0) << "no text drawn";
  EXPECT_GE(lowest(a) - lowest(g), 6) << "the g's tail hangs below the baseline";
  EXPECT_LE(std::abs(lowest(a) - lowest(l)), 1) << "a and l share the baseline";
  EXPECT_GE(highest(l) - highest(a), 6) << "the l rises above the a";
  EXPECT_LE(highest(l), 100) << "inside the rectangle's top";
}

}  // namespace
