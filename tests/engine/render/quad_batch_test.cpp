// The 2D quad layer: batching rules headless, and the pixels it draws on real GL.
#include "engine/render/quad_batch.h"

#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace render_test {
namespace {

// A run is a stretch of quads that can be drawn together. Seven quads go in and three runs come
// out, holding 4, 1 and 2 quads.
TEST(QuadBatch, RunsSplitOnTextureAndClipOnly) {
  auto a = std::make_shared<Texture2D>(1, 1);
  auto b = std::make_shared<Texture2D>(1, 1);
  QuadBatch batch;
  // The run opens without a texture and takes on texture a from the next quad, which is why
  // runs()[0] reports a.
  batch.AddSolid({0, 0}, {1, 1}, Color::White());
  batch.AddTextured({0, 0}, {1, 1}, a, {0, 0}, {1, 1}, Color::White());  // joins: solid samples nothing
  batch.AddSolid({0, 0}, {1, 1}, Color::White());                          // joins the texture-a run
  batch.AddGlyph({0, 0}, {1, 1}, a, {0, 0}, {1, 1}, Color::White());     // same texture, other mode: joins
  batch.AddTextured({0, 0}, {1, 1}, b, {0, 0}, {1, 1}, Color::White());  // new texture: new run
  batch.SetClip({0, 0}, {5, 5});
  batch.AddTextured({0, 0}, {1, 1}, b, {0, 0}, {1, 1}, Color::White());  // new clip: new run
  batch.AddTextured({0, 0}, {1, 1}, nullptr, {0, 0}, {1, 1}, Color::White());  // no texture: solid, joins
  ASSERT_EQ(batch.runs().size(), 3u);
  EXPECT_EQ(batch.runs()[0].texture, a);
  EXPECT_EQ(batch.runs()[0].quadCount, 4u);
  EXPECT_EQ(batch.runs()[1].texture, b);
  EXPECT_TRUE(batch.runs()[2].clipped);
  EXPECT_EQ(batch.runs()[2].quadCount, 2u);
  // The quad added with a null texture is stored in Solid mode, so it does not sample the texture
  // its run carries.
  EXPECT_EQ(batch.modes().back(), static_cast<std::uint8_t>(QuadMode::Solid));
  EXPECT_EQ(batch.quadCount(), 7u);
  batch.Clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.runs().empty());
}

TEST(QuadBatch, ColoursAreClampedToBytes) {
  QuadBatch batch;
  batch.AddSolid({0, 0}, {1, 1}, {2.0f, -1.0f, 0.5f, 1.5f});
  const Color32 c = batch.vertices()[0].color;
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  // 0.5 * 255 = 127.5 rounds up to 128; the values outside 0 to 1 end at 0 or 255.
  EXPECT_EQ(c.b, 128);
  EXPECT_EQ(c.a, 255);
}

class QuadBatchGl : public GlTest {};

// Pixel (x, y from the bottom) to the image's rows from the top.
Color32 At(const Image& img, int x, int yFromBottom) { return img.At(x, img.height - 1 - yFromBottom); }

TEST_F(QuadBatchGl, OverlayDrawsSolidTexturedGlyphAndClippedQuadsOverTheCameras) {
  Camera* cam = scene().AddCamera("main", {0, 0, -5});
  cam->backgroundColor = {0, 0, 1, 1};
  auto tex = std::make_shared<Texture2D>(2, 2);
  tex->filter = FilterMode::Point;
  // Two opposite corners get different colours, so a texture drawn upside down or mirrored would
  // fail the checks below.
  tex->SetPixel(0, 0, {255, 255, 0, 255});  // bottom left
  tex->SetPixel(1, 1, {0, 255, 255, 255});  // top right
  auto atlas = std::make_shared<Texture2D>(4, 1, TextureFormat::R8);
  atlas->filter = FilterMode::Point;
  // One byte per texel, read as glyph coverage: 255 is full, 128 about half.
  const std::uint8_t coverage[4] = {255, 128, 0, 0};
  atlas->SetRegion(0, 0, 4, 1, coverage);

  QuadBatch& q = render().overlay();
  q.AddSolid({10, 10}, {30, 30}, {1, 0, 0, 1});
  q.AddTextured({40, 10}, {60, 30}, tex, {0, 0}, {1, 1}, Color::White());
  // u from 0 to 0.5 spans the first two of four texels over 20 pixels, so x 70 to 80 has full
  // coverage and 80 to 90 half.
  q.AddGlyph({70, 10}, {90, 30}, atlas, {0, 0}, {0.5f, 1}, Color::White());
  q.SetClip({100, 10}, {120, 30});
  q.AddSolid({100, 10}, {140, 30}, {0, 1, 0, 1});
  // Without this the translucent quad, which lies outside the clip, would be cut away.
  q.ClearClip();
  q.AddSolid({10, 50}, {30, 70}, {1, 1, 1, 0.5f});

  // The quads have to be queued before this call, since the overlay is emptied once the frame is
  // drawn.
  const Image img = Frame("quad_layer");
  const Color32 blue{0, 0, 255, 255};
  EXPECT_TRUE(ColorNear(At(img, 20, 20), {255, 0, 0, 255})) << "solid";
  EXPECT_TRUE(ColorNear(At(img, 9, 20), blue)) << "left of the solid quad";
  EXPECT_TRUE(ColorNear(At(img, 30, 20), blue)) << "its right edge is exclusive";
  EXPECT_TRUE(ColorNear(At(img, 45, 15), {255, 255, 0, 255})) << "texel (0, 0) at the bottom left";
  EXPECT_TRUE(ColorNear(At(img, 55, 25), {0, 255, 255, 255})) << "texel (1, 1) at the top right";
  EXPECT_TRUE(ColorNear(At(img, 75, 20), {255, 255, 255, 255})) << "full glyph coverage";
  // Half-covered white over blue gives about 128 in red and green while blue stays at 255; the
  // tolerance of 4 absorbs rounding.
  EXPECT_TRUE(ColorNear(At(img, 85, 20), {128, 128, 255, 255}, 4)) << "half coverage blends";
  EXPECT_TRUE(ColorNear(At(img, 110, 20), {0, 255, 0, 255})) << "inside the clip";
  EXPECT_TRUE(ColorNear(At(img, 130, 20), blue)) << "cut by the clip";
  EXPECT_TRUE(ColorNear(At(img, 20, 60), {128, 128, 255, 255}, 4)) << "alpha";
  EXPECT_TRUE(render().overlay().empty()) << "the overlay is cleared after each frame";
}

TEST_F(QuadBatchGl, OverlayDrawersRunInOrderEveryFrame) {
  scene().AddCamera("main", {0, 0, -5});
  int calls = 0;
  // Registered first but with order 1, so it must still run after the drawer with order 0 and
  // cover its green quad with red.
  const int late = render().AddOverlayDrawer([&](QuadBatch& q) { q.AddSolid({0, 0}, {20, 20}, {1, 0, 0, 1}); }, 1);
  render().AddOverlayDrawer([&](QuadBatch& q) {
    ++calls;
    q.AddSolid({0, 0}, {20, 20}, {0, 1, 0, 1});
  }, 0);
  EXPECT_TRUE(ColorNear(At(Frame("overlay_order_1"), 10, 10), {255, 0, 0, 255})) << "order 1 draws over order 0";
  render().RemoveOverlayDrawer(late);
  EXPECT_TRUE(ColorNear(At(Frame("overlay_order_2"), 10, 10), {0, 255, 0, 255}));
  // One call for each of the two frames: a drawer stays registered until it is removed.
  EXPECT_EQ(calls, 2);
}

TEST_F(QuadBatchGl, BatchDrawsIntoARenderTarget) {
  auto target = RenderTarget::Create2D(32);
  QuadBatch q;
  q.AddSolid({0, 0}, {16, 32}, {1, 0, 1, 1});
  // Draws straight into the target with no camera or frame involved.
  ASSERT_TRUE(render().DrawQuads(q, target.get()));
  const Image img = render().ReadTarget(*target);
  // The quad covers x 0 to 16 of 32, so column 8 lies inside it and column 24 shows what the
  // target held before.
  EXPECT_TRUE(ColorNear(img.At(8, 16), {255, 0, 255, 255}));
  EXPECT_TRUE(ColorNear(img.At(24, 16), {0, 0, 0, 0})) << "a new target starts transparent black";
}

}  // namespace
}  // namespace render_test
