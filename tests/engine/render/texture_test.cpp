// Textures made in code, headless.
#include "engine/render/texture.h"

#include "render_test_support.h"

namespace render_test {
namespace {

TEST(Texture2D, PixelsRegionsAndFormats) {
  Texture2D t(4, 2);
  // The last valid texel of a 4 x 2 texture, since x runs 0..3 and y runs 0..1; x = 4 below is the
  // first one outside.
  t.SetPixel(3, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(3, 1), (Color32{1, 2, 3, 4}));
  t.SetPixel(4, 0, {9, 9, 9, 9});  // outside: ignored
  EXPECT_EQ(t.GetPixel(4, 0), (Color32{0, 0, 0, 0}));

  Texture2D atlas(4, 4, TextureFormat::R8);
  EXPECT_EQ(atlas.channels(), 1);
  const std::uint8_t block[4] = {10, 20, 30, 40};
  // The 2 x 2 block would cover x and y 3..4, so only its first byte, 10, lands.
  atlas.SetRegion(3, 3, 2, 2, block);  // clipped to the one pixel inside
  EXPECT_EQ(atlas.GetPixel(3, 3).r, 10);
  EXPECT_EQ(atlas.data().size(), 16u);
  // A 2 x 2 R8 region needs 4 bytes and the span holds 3. Nothing is written, not even the texels
  // it could fill, so (0, 0) stays 0.
  atlas.SetRegion(0, 0, 2, 2, std::span<const std::uint8_t>(block, 3));  // too few bytes: ignored
  EXPECT_EQ(atlas.GetPixel(0, 0).r, 0);

  EXPECT_EQ(Texture2D(0, 99999).width(), 1) << "sizes are clamped";
  EXPECT_EQ(Texture2D(0, 99999).height(), Texture::kMaxSize);
  EXPECT_EQ(Texture2D(1, 1, TextureFormat::Depth).format(), TextureFormat::RGBA8);
}

TEST(Texture2D, FromImageTurnsRowsToBottomUp) {
  Image img;
  img.width = 1;
  img.height = 2;
  img.pixels = {255, 0, 0, 255, /* bottom row: */ 0, 255, 0, 255};
  auto t = Texture2D::FromImage(img);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetPixel(0, 0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(t->GetPixel(0, 1), (Color32{255, 0, 0, 255}));
  // 1 x 2 pixels of 4 bytes need 8; this leaves 7.
  img.pixels.pop_back();
  EXPECT_FALSE(Texture2D::FromImage(img)) << "short pixel data is refused";
  EXPECT_FALSE(Texture2D::LoadPng("/nonexistent.png"));
}

TEST(Sprite, UvRectFromPixels) {
  Sprite s;
  s.texture = std::make_shared<Texture2D>(64, 32);
  EXPECT_EQ(s.uvMin(), Vector2(0, 0));
  EXPECT_EQ(s.uvMax(), Vector2(1, 1));
  s.offset = {16, 8};
  s.size = {16, 16};
  // Pixels over texture size: 16/64 and 8/32 give the minimum, (16+16)/64 and (8+16)/32 the
  // maximum.
  EXPECT_EQ(s.uvMin(), Vector2(0.25f, 0.25f));
  EXPECT_EQ(s.uvMax(), Vector2(0.5f, 0.75f));
}

}  // namespace
}  // namespace render_test
