// Drawing through RenderSystem on real GL (Mesa llvmpipe, SDL offscreen), checked by
// sampling the frame read back before it is presented.
#include <cmath>

#include "engine/math/euler.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace render_test {
namespace {

class RenderSystemGl : public GlTest {};

// The pixel (from the top left) where a world point lands for the test camera
// at (0, 0, -5) looking down +z with a 60-degree vertical field of view.
struct Px {
  int x, y;
};
constexpr float kAspect = 160.0f / 120.0f;
Px Project(const Vector3& p) {
  const float halfH = std::tan(glm::radians(30.0f)) * (p.z + 5.0f);
  const float halfW = halfH * kAspect;
  return {static_cast<int>(80 + p.x / halfW * 80), static_cast<int>(60 - p.y / halfH * 60)};
}

TEST_F(RenderSystemGl, HelloLitQuad) {
  // A lit quad at the origin lands at the centre; markers to the right (+x) and above (+y)
  // land right of and above it; a quad wound the other way is culled.
  Camera* cam = scene().AddCamera("main", {0, 0, -5});
  cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
  scene().AddMesh("lit", Quad(2.0f), MakeMaterial("lit", {0.5f, 0.4f, 0.3f, 1.0f}), {0, 0, 0});
  scene().AddMesh("right", Quad(1.0f), MakeMaterial("unlit", {1, 0, 0, 1}), {2.5f, 0, 0});
  scene().AddMesh("up", Quad(1.0f), MakeMaterial("unlit", {0, 1, 0, 1}), {0, 2.0f, 0});
  auto backFacing = Quad(1.0f);
  backFacing->SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
  scene().AddMesh("back", backFacing, MakeMaterial("unlit", {0, 0, 1, 1}), {-2.5f, 0, 0});
  render().SetAmbientColor({0.2f, 0.2f, 0.2f, 1.0f});
  render().SetSunDirection({0, 0, -1});  // toward the camera, straight onto the quad

  const Image img = Frame("hello_lit_quad");
  const Color32 background{26, 26, 26, 255};
  EXPECT_TRUE(ColorNear(img.At(80, 60), Bytes({0.6f, 0.48f, 0.36f, 1.0f}))) << "lit centre";
  const Px right = Project({2.5f, 0, 0}), up = Project({0, 2.0f, 0}), back = Project({-2.5f, 0, 0});
  EXPECT_TRUE(ColorNear(img.At(right.x, right.y), {255, 0, 0, 255})) << "+x is to the right";
  EXPECT_TRUE(ColorNear(img.At(up.x, up.y), {0, 255, 0, 255})) << "+y is up";
  EXPECT_TRUE(ColorNear(img.At(back.x, back.y), background)) << "counter-clockwise faces are culled";
  EXPECT_TRUE(ColorNear(img.At(5, 5), background)) << "background";
  // The lit quad's edges: 2 units at distance 5 cover about 42 pixels around the centre.
  EXPECT_TRUE(ColorNear(img.At(80 - 18, 60), Bytes({0.6f, 0.48f, 0.36f, 1.0f})));
  EXPECT_TRUE(ColorNear(img.At(80 - 24, 60), background));
  EXPECT_EQ(render().lastFrame().draws, 4);  // the back face is sent and culled by GL
}

TEST_F(RenderSystemGl, SunAngleScalesDiffuseLight) {
  scene().AddCamera("main", {0, 0, -5});
  scene().AddMesh("lit", Quad(2.0f), MakeMaterial("lit", {1, 1, 1, 1}), {0, 0, 0});
  render().SetAmbientColor({0.2f, 0.2f, 0.2f, 1.0f});
  render().SetSunColor({0.5f, 0.5f, 0.5f, 1.0f});
  struct Case {
    Vector3 towardSun;
    float light;  // ambient + sun colour x cos(angle to the normal, -z)
  };
  const Case cases[] = {
      {{0, 0, -1}, 0.7f},
      {{0, 1, -1}, 0.2f + 0.5f * 0.70711f},
      {{1, 0, 0}, 0.2f},
      {{0, 0, 1}, 0.2f},  // from behind: ambient only
  };
  for (const Case& c : cases) {
    render().SetSunDirection(c.towardSun);
    const Image img = Frame("sun_angle");
    EXPECT_TRUE(ColorNear(img.At(80, 60), Bytes({c.light, c.light, c.light, 1.0f})))
        << "sun toward (" << c.towardSun.x << ", " << c.towardSun.y << ", " << c.towardSun.z << ")";
  }
}

TEST_F(RenderSystemGl, CamerasDrawInDepthOrderWithViewportsAndMasks) {
  // A (depth 0) fills the window; B (depth 1) draws the right half afterwards and skips
  // layer 3. B registers first: the depth key, not the order of creation, decides.
  Camera* b = scene().AddCamera("b", {0, 0, -5});
  b->depth = 1.0f;
  b->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  b->backgroundColor = {0, 1, 0, 1};
  b->cullingMask = ~(1u << 3);
  Camera* a = scene().AddCamera("a", {0, 0, -5});
  a->backgroundColor = {0, 0, 1, 1};
  scene().AddMesh("wall", Quad(20.0f), MakeMaterial("unlit", {1, 0, 0, 1}), {0, 0, 0}, 3);

  const Image img = Frame("camera_order");
  EXPECT_TRUE(ColorNear(img.At(20, 60), {255, 0, 0, 255})) << "camera A draws layer 3";
  EXPECT_TRUE(ColorNear(img.At(140, 60), {0, 255, 0, 255})) << "camera B clears its half and skips layer 3";
  EXPECT_TRUE(ColorNear(img.At(81, 60), {0, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(img.At(78, 60), {255, 0, 0, 255}));
}

TEST_F(RenderSystemGl, TransparentObjectsBlendBackToFront) {
  Camera* cam = scene().AddCamera("main", {0, 0, -5});
  cam->backgroundColor = {0, 0, 0, 1};
  // The near quad is added first: only sorting by distance puts the far one under it.
  scene().AddMesh("near", Quad(2.0f), MakeMaterial("unlit/alpha", {0, 1, 0, 0.5f}), {0, 0, -1});
  scene().AddMesh("far", Quad(2.0f), MakeMaterial("unlit/alpha", {1, 0, 0, 0.5f}), {0, 0, 1});
  const Image img = Frame("transparent_order");
  EXPECT_TRUE(ColorNear(img.At(80, 60), Bytes({0.25f, 0.5f, 0.0f, 1.0f}), 4));
}

TEST_F(RenderSystemGl, UniformsComeFromMaterialThenGlobalThenDefault) {
  scene().AddCamera("main", {0, 0, -5});
  auto own = std::make_shared<Material>(render().shaders().Find("unlit"));
  own->SetColor("Color", {1, 0, 0, 1});
  auto bare = std::make_shared<Material>(render().shaders().Find("unlit"));
  scene().AddMesh("own", Quad(1.0f), own, {-1, 0, 0});
  scene().AddMesh("bare", Quad(1.0f), bare, {1, 0, 0});
  const Px ownPx = Project({-1, 0, 0}), barePx = Project({1, 0, 0});

  Image img = Frame("uniform_sources_default");
  EXPECT_TRUE(ColorNear(img.At(ownPx.x, ownPx.y), {255, 0, 0, 255})) << "material value";
  EXPECT_TRUE(ColorNear(img.At(barePx.x, barePx.y), {255, 255, 255, 255})) << "the shader's default";

  render().SetGlobalColor("Color", {0, 0, 1, 1});
  img = Frame("uniform_sources_global");
  EXPECT_TRUE(ColorNear(img.At(ownPx.x, ownPx.y), {255, 0, 0, 255})) << "the material wins over the global";
  EXPECT_TRUE(ColorNear(img.At(barePx.x, barePx.y), {0, 0, 255, 255})) << "the global fills in";
}

TEST_F(RenderSystemGl, TextureScaleAndOffsetPickPartOfTheImage) {
  scene().AddCamera("main", {0, 0, -5});
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->SetPixel(0, 0, {255, 0, 0, 255});
  tex->SetPixel(1, 0, {0, 255, 0, 255});
  tex->filter = FilterMode::Point;
  auto whole = MakeMaterial("unlit", {1, 1, 1, 1});
  whole->SetTexture("MainTex", tex);
  auto rightHalf = std::make_shared<Material>(*whole);
  rightHalf->SetTextureScale("MainTex", {0.5f, 1.0f});
  rightHalf->SetTextureOffset("MainTex", {0.5f, 0.0f});
  scene().AddMesh("whole", Quad(2.0f), whole, {-1.5f, 0, 0});
  scene().AddMesh("right-half", Quad(2.0f), rightHalf, {1.5f, 0, 0});

  const Image img = Frame("texture_scale_offset");
  const Px wl = Project({-2.2f, 0, 0}), wr = Project({-0.8f, 0, 0});
  const Px hl = Project({0.8f, 0, 0}), hr = Project({2.2f, 0, 0});
  EXPECT_TRUE(ColorNear(img.At(wl.x, wl.y), {255, 0, 0, 255})) << "u < 0.5 of the whole image is red";
  EXPECT_TRUE(ColorNear(img.At(wr.x, wr.y), {0, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(img.At(hl.x, hl.y), {0, 255, 0, 255})) << "scale 0.5, offset 0.5: only green";
  EXPECT_TRUE(ColorNear(img.At(hr.x, hr.y), {0, 255, 0, 255}));
}

TEST_F(RenderSystemGl, DynamicMeshColoursReachTheFrame) {
  scene().AddCamera("main", {0, 0, -5});
  auto mesh = Quad(2.0f);
  mesh->MarkDynamic();
  mesh->SetColors(std::vector<Color>(4, Color{1, 0, 0, 1}));
  scene().AddMesh("dyn", mesh, MakeMaterial("unlit/vertex-colour", {1, 1, 1, 1}), {0, 0, 0});
  EXPECT_TRUE(ColorNear(Frame("dynamic_colour_1").At(80, 60), {255, 0, 0, 255}));
  mesh->SetColors(std::vector<Color>(4, Color{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(Frame("dynamic_colour_2").At(80, 60), {0, 0, 255, 255}));
}

TEST_F(RenderSystemGl, ScreenshotIsWrittenAsPng) {
  Camera* cam = scene().AddCamera("main", {0, 0, -5});
  cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
  scene().AddMesh("quad", Quad(2.0f), MakeMaterial("unlit", {1, 1, 0, 1}), {0, 0, 0});
  const std::string path = ShotPath("screenshot_request");
  std::filesystem::remove(path);
  render().RequestScreenshot(path);
  engine().Frame(0.02);
  const Image png = Image::LoadPng(path);
  ASSERT_EQ(png.width, kWidth);
  ASSERT_EQ(png.height, kHeight);
  EXPECT_TRUE(ColorNear(png.At(80, 60), {255, 255, 0, 255}));
  EXPECT_TRUE(ColorNear(png.At(2, 2), Bytes({0.2f, 0.4f, 0.6f, 1.0f})));
}

}  // namespace
}  // namespace render_test
