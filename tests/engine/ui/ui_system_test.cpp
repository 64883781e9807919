/*
 * Each test builds a small scene through UiFixture, runs one frame and then reads the overlay
 * batch for quad order, clip runs, colours and positions. The scene has to be complete before
 * Frame, since that call is what turns it into quads. One canvas unit is one pixel here (800 x 600
 * at scale 1), so expected positions are plain sums of the offsets of a box and its parents.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using ui_test::UiFixture;

// Quads of the last frame as (lower-left x, y, alpha).
struct Drawn {
  float x, y;
  int alpha;
  int red;
};
// Four vertices make a quad, so vertex q * 4 is the first corner of quad q, its lower-left one.
std::vector<Drawn> Quads(const QuadBatch& b) {
  std::vector<Drawn> out;
  for (std::size_t q = 0; q < b.quadCount(); ++q) {
    const QuadVertex& v = b.vertices()[q * 4];
    out.push_back({v.position.x, v.position.y, v.color.a, v.color.r});
  }
  return out;
}

TEST(UiSystem, DrawsInHierarchyAndSortOrderWithGroupAlpha) {
  UiFixture f;
  Canvas* top = DefaultControls::CreateCanvas(f.engine, "top");
  top->sortOrder = 1;
  top->referenceResolution = {800, 600};
  top->Refresh(f.ui->screenSize());
  // Created first, drawn last: the higher sort order.
  f.Box("over", &top->gameObject(), {300, 0}, {10, 10});
  GameObject* a = f.Box("a", nullptr, {0, 0}, {10, 10});
  f.Box("a child", a, {100, 0}, {10, 10});
  GameObject* faded = f.Box("faded", nullptr, {200, 0}, {10, 10});
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = f.Box("inner", faded, {10, 10}, {10, 10});
  // The image's own 0.5 multiplies with the 0.5 of the group on its parent: 255 * 0.25 = 63.75,
  // drawn as 64.
  inner->GetComponent<UiImage>()->color.a = 0.5f;
  GameObject* own = f.Box("own group", faded, {20, 20}, {10, 10});
  CanvasGroup* g = own->AddComponent<CanvasGroup>();
  g->alpha = 0.8f;
  // Cut off from the parent's 0.5, this box draws at 0.8 * 255 = 204; with the parent counted it
  // would be 102.
  g->ignoreParentGroups = true;
  f.Box("hidden", nullptr, {400, 0}, {10, 10})->AddComponent<CanvasGroup>()->alpha = 0.0f;
  f.Frame();

  const auto q = Quads(f.ui->overlayBatch());
  // Seven boxes were made but six quads are expected, since the group at alpha 0 yields none.
  ASSERT_EQ(q.size(), 6u);
  const float xs[] = {0, 100, 200, 210, 220, 300};
  const int alphas[] = {255, 255, 128, 64, 204, 255};
  for (std::size_t i = 0; i < q.size(); ++i) {
    EXPECT_FLOAT_EQ(q[i].x, xs[i]) << i;
    EXPECT_EQ(q[i].alpha, alphas[i]) << i;
  }
}

TEST(UiSystem, MasksClipAndDropWhatLiesOutside) {
  UiFixture f;
  GameObject* view = f.Box("view", nullptr, {100, 100}, {100, 100});
  view->AddComponent<RectMask>();
  f.Box("inside", view, {10, 10}, {20, 20});
  f.Box("across", view, {90, 10}, {20, 20});
  f.Box("outside", view, {150, 10}, {20, 20});
  Text* far = DefaultControls::CreateText(*view, "far text", "no quads are built for this");
  UiFixture::Place(far->gameObject(), {0, 500}, {100, 20});
  f.Box("after", nullptr, {0, 0}, {10, 10});
  f.Frame();
  const QuadBatch& b = f.ui->overlayBatch();
  const auto q = Quads(b);
  ASSERT_EQ(q.size(), 4u);  // view, inside, across; "outside" and the text are dropped; after
  // "across" spans x 190 to 210 while the mask ends at 200. It stays in the batch with its corner
  // unmoved, and the clip rectangle of its run cuts the rest.
  EXPECT_FLOAT_EQ(q[2].x, 190.0f);
  ASSERT_EQ(b.runs().size(), 2u);  // the view and what it holds clipped to the view; then the rest
  EXPECT_TRUE(b.runs()[0].clipped);
  EXPECT_EQ(b.runs()[0].clipMin, Vector2(100, 100));
  EXPECT_EQ(b.runs()[0].clipMax, Vector2(200, 200));
  EXPECT_EQ(b.runs()[0].quadCount, 3u);
  EXPECT_FALSE(b.runs()[1].clipped);
}

TEST(UiSystem, TextQuadsComeFromTheGlyphAtlasWithTheirShadowFirst) {
  UiFixture f;
  Text* t = DefaultControls::CreateText(f.root(), "t", "A<color=#00ff0080>B</color>");
  UiFixture::Place(t->gameObject(), {100, 100}, {200, 40});
  t->color = {1, 0, 0, 1};
  t->fontSize = 20;
  Shadow* s = t->gameObject().AddComponent<Shadow>();
  s->effectColor = {0, 0, 1, 1};
  s->effectDistance = {2, -2};
  f.Frame();
  const QuadBatch& b = f.ui->overlayBatch();
  ASSERT_EQ(b.quadCount(), 4u);
  ASSERT_EQ(b.modes()[0], static_cast<std::uint8_t>(QuadMode::Glyph));
  EXPECT_EQ(b.runs()[0].texture, std::static_pointer_cast<Texture>(f.ui->glyphAtlas().texture()));
  // The shadows of both glyphs come before the glyphs, so at four vertices a quad A's shadow
  // starts at 0, B's at 4, A at 8 and B at 12.
  const auto& v = b.vertices();
  EXPECT_EQ(v[0].color, (Color32{0, 0, 255, 255}));    // shadow of A
  EXPECT_EQ(v[4].color, (Color32{0, 0, 255, 128}));    // shadow of B keeps B's alpha
  EXPECT_EQ(v[8].color, (Color32{255, 0, 0, 255}));    // A in the element's colour
  EXPECT_EQ(v[12].color, (Color32{0, 255, 0, 128}));   // B in its tag's colour and alpha
  EXPECT_FLOAT_EQ(v[0].position.x - v[8].position.x, 2.0f);
  // Glyph corners sit on whole pixels, and uvs inside the atlas.
  EXPECT_FLOAT_EQ(v[8].position.x, std::round(v[8].position.x));
  EXPECT_GT(v[10].uv.x, v[8].uv.x);
  EXPECT_LE(v[10].uv.x, 1.0f);
}

}  // namespace
