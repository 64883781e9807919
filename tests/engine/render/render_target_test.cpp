// Cameras into render targets on real GL: 2D colour, one-channel, depth, and cubes
// rendered face by face; plus the target's device life cycle.
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "render_test_support.h"

namespace render_test {
namespace {

// GoogleTest builds a fresh fixture for each test, so every test below has its own window, engine
// and RenderSystem, and nothing registered or created in one reaches the next.
class RenderTargetGl : public GlTest {};

TEST_F(RenderTargetGl, OrthographicCameraIntoTargetReadsBackUnflipped) {
  // Red in one quadrant only makes any flip visible: upside down, the red would turn up at (48,
  // 48) instead of (48, 16).
  auto target = RenderTarget::Create2D(64, 16);
  target->name = "ortho";
  Camera* cam = scene().AddCamera("ortho", {0, 0, -5});
  cam->orthographic = true;
  cam->orthographicSize = 1.0f;  // the target shows x and y in -1..1
  cam->targetTexture = target;
  cam->backgroundColor = {0, 0, 1, 1};
  // Layer 0 only, which is where AddMesh puts the quadrant by default. The quad that samples this
  // target sits on layer 1, so the target is never drawn into while it is also being read.
  cam->cullingMask = 1u << 0;
  // Red over the top-right quadrant (x, y in 0..1).
  scene().AddMesh("quadrant", Quad(1.0f), MakeMaterial("unlit", {1, 0, 0, 1}), {0.5f, 0.5f, 0});
  // The target shown on screen through a material, by a second camera on layer 1.
  auto shown = MakeMaterial("unlit", {1, 1, 1, 1});
  shown->SetTexture("MainTex", target);
  scene().AddMesh("screen", Quad(2.0f), shown, {20, 0, 0}, 1);
  Camera* screenCam = scene().AddCamera("screen", {20, 0, -5});
  screenCam->cullingMask = 1u << 1;

  // One frame serves both checks. The screen image can hold the red quadrant only if the target's
  // camera has drawn before the screen camera in that same frame.
  const Image screen = Frame("ortho_target_screen");
  const Image img = render().ReadTarget(*target);
  img.WritePng(ShotPath("ortho_target"));
  ASSERT_EQ(img.width, 64);
  EXPECT_TRUE(ColorNear(img.At(48, 16), {255, 0, 0, 255})) << "top right (image rows from the top)";
  EXPECT_TRUE(ColorNear(img.At(16, 16), {0, 0, 255, 255}));
  EXPECT_TRUE(ColorNear(img.At(48, 48), {0, 0, 255, 255}));
  // The quadrant's inner corner lies at the middle of the image, column 32 of 64. Samples one
  // pixel to either side of it catch a small shift that the samples at 16 and 48 would miss.
  EXPECT_TRUE(ColorNear(img.At(31, 33), {0, 0, 255, 255}));
  EXPECT_TRUE(ColorNear(img.At(33, 31), {255, 0, 0, 255}));
  // Sampled as a texture, the target keeps its orientation: red at the quad's top right.
  EXPECT_TRUE(ColorNear(screen.At(80 + 10, 60 - 10), {255, 0, 0, 255}));
  // The 2-unit quad at distance 5 reaches 1 / (5 * tan 30°) * 60, about 20.8 pixels, from the
  // centre, so an offset of 10 lands near the middle of a quadrant.
  EXPECT_TRUE(ColorNear(screen.At(80 - 10, 60 + 10), {0, 0, 255, 255}));
  EXPECT_TRUE(target->IsCreated());
}

// Depth in the target for a point d in front of a GL perspective camera.
float WindowDepth(float d, float n, float f) {
  // Perspective depth is not linear in d: n gives -1 and f gives +1, with most of the range spent
  // close to n. For n = 1 and f = 20, d = 3 gives about 0.404 and d = 8 about 0.842. Needs d > 0
  // and f different from n.
  const float ndc = (f + n) / (f - n) - 2.0f * f * n / ((f - n) * d);
  // Moves -1..1 to the 0..1 that the depth buffer stores: the two distances above become about
  // 0.702 and 0.921.
  return ndc * 0.5f + 0.5f;
}

TEST_F(RenderTargetGl, DepthTargetHoldsNearerIsSmaller) {
  auto target = RenderTarget::Create2D(32, 24, TextureFormat::Depth);
  Camera* cam = scene().AddCamera("depth", {0, 0, -5});
  cam->targetTexture = target;
  cam->nearClipPlane = 1.0f;
  cam->farClipPlane = 20.0f;
  cam->replacementShader = render().shaders().Find("depth_only");
  ASSERT_TRUE(cam->replacementShader);
  // This quad spans x from -2 to 0, so its right edge projects onto the middle column, 16 of 32.
  // Column 8 therefore hits it, while column 20 passes it and reaches the larger quad behind.
  scene().AddMesh("near", Quad(2.0f), MakeMaterial("lit", {1, 1, 1, 1}), {-1.0f, 0, -2});    // 3 in front
  scene().AddMesh("far", Quad(4.0f), MakeMaterial("lit", {1, 1, 1, 1}), {0, 0, 3});          // 8 in front
  engine().Frame(0.02);
  const DepthImage depth = render().ReadDepth(*target);
  ASSERT_EQ(depth.width, 32);
  const float nearDepth = depth.At(8, 16), farDepth = depth.At(20, 16), background = depth.At(0, 0);
  EXPECT_NEAR(nearDepth, WindowDepth(3.0f, 1.0f, 20.0f), 1e-3f);
  EXPECT_NEAR(farDepth, WindowDepth(8.0f, 1.0f, 20.0f), 1e-3f);
  EXPECT_LT(nearDepth, farDepth);
  // No quad covers the corner, so it still holds the cleared depth, which is that of the far
  // plane.
  EXPECT_FLOAT_EQ(background, 1.0f);
  EXPECT_TRUE(render().ReadTarget(*target).empty()) << "a depth target has no colour to read";
}

TEST_F(RenderTargetGl, OneChannelTargetTakesASilhouette) {
  auto target = RenderTarget::Create2D(32, 16, TextureFormat::R8);
  Camera* cam = scene().AddCamera("silhouette", {0, 0, -5});
  cam->orthographic = true;
  cam->orthographicSize = 1.0f;
  cam->targetTexture = target;
  cam->backgroundColor = Color::Clear();
  cam->replacementShader = render().shaders().Find("depth_only");
  // The 0.2 grey would read as 51 if the material's colour were written unchanged. A full 255
  // shows that the replacement shader's output fills the channel instead.
  scene().AddMesh("car", Quad(1.0f), MakeMaterial("lit", {0.2f, 0.2f, 0.2f, 1}), {0, 0, 0});
  engine().Frame(0.02);
  const Image img = render().ReadTarget(*target);
  ASSERT_EQ(img.channels, 1);
  EXPECT_EQ(img.At(16, 16).r, 255) << "covered";
  // The quad covers y from -0.5 to 0.5 of a view that runs from -1 to 1, so the corner keeps the
  // zero background.
  EXPECT_EQ(img.At(2, 2).r, 0) << "clear";
}

// The six face axes and the colour of the wall placed on each.
struct Face {
  Vector3 axis;
  // Only the positive directions are kept; the cube test reaches the other sides of a face by
  // subtracting p or q.
  Vector3 p, q;  // the other two axes
  Color32 color;
};
// The order is the cube face order +X, -X, +Y, -Y, +Z, -Z, and the index is passed on as the face
// number, so entries must not be moved. The colours all differ and none is white, which is kept
// for the markers.
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {255, 0, 0, 255}},    {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 255, 255, 255}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 255, 0, 255}},    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {255, 0, 255, 255}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 255, 255}},    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {255, 255, 0, 255}},
};

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Draws the colour that the cube texture "Cube" holds in the world direction "Dir".
std::shared_ptr<Shader> CubeProbe(RenderSystem& render) {
  ShaderDef def;
  def.name = "test/cube-probe";
  def.vertexText =
      "in vec3 cs_Position; uniform mat4 cs_MatrixMVP;"
      "void main() { gl_Position = cs_MatrixMVP * vec4(cs_Position, 1.0); }";
  // A cube lookup uses only the direction of its vector, so Dir needs no normalising. Being a
  // uniform, it gives the whole quad one colour, and a sample may fall anywhere on the quad.
  def.fragmentText =
      "uniform samplerCube Cube; uniform vec4 Dir; out vec4 cs_FragColor;"
      "void main() { cs_FragColor = texture(Cube, Dir.xyz); }";
  // Both cube tests register this same name, each in the library of its own RenderSystem.
  return render.shaders().Register(def);
}

TEST_F(RenderTargetGl, CubeFacesShowTheObjectsOnTheirAxesAndSampleByWorldDirection) {
  constexpr int kProbeLayer = 5;
  for (const Face& f : kFaces) {
    // Each wall and marker faces the centre: the quad's front (-z) turned toward -axis.
    const Quaternion facing = glm::rotation(Vector3(0, 0, 1), f.axis);
    // A face sees 90 degrees, so at distance 5 it shows 5 units to each side. The wall reaches 6
    // and fills the face with one colour.
    MeshRenderer* wall = scene().AddMesh("wall", Quad(12.0f), MakeMaterial("unlit", ToColor(f.color)), f.axis * 5.0f);
    // Without the turn only the +Z wall would show: the -Z wall would be culled from behind and
    // the other four seen edge on.
    wall->transform().SetRotation(facing);
    // The marker floats in front of the wall and off centre, covering 1.5 to 2.5 along both p and
    // q. It marks one corner region of the face and leaves the centre pixel to the wall.
    MeshRenderer* marker = scene().AddMesh("marker", Quad(1.0f), MakeMaterial("unlit", Color::White()),
                                           f.axis * 4.5f + f.p * 2.0f + f.q * 2.0f);
    marker->transform().SetRotation(facing);
  }
  auto cube = RenderTarget::CreateCube(32);
  Camera* probe = scene().AddCamera("probe", {0, 0, 0});
  probe->cullingMask = ~(1u << kProbeLayer);
  probe->SetEnabled(false);  // renders on request only
  // The faces are drawn within this call: no engine frame runs between it and the read-back below.
  ASSERT_TRUE(probe->RenderCube(cube, 63));

  for (int face = 0; face < 6; ++face) {
    const Image img = render().ReadTarget(*cube, face);
    img.WritePng(ShotPath("cube_face_" + std::to_string(face)));
    // The centre tells only which wall a face shows. A face mirrored along p or q would still pass
    // here; the direction samples below catch that.
    EXPECT_TRUE(ColorNear(img.At(16, 16), kFaces[face].color)) << "face " << face << " shows the wall on its axis";
  }

  // Sample the cube with world directions: toward each marker gives white; mirrored
  // across either other axis gives the wall.
  auto probeShader = CubeProbe(render());
  Camera* screen = scene().AddCamera("screen", {100, 0, -5});
  screen->orthographic = true;
  screen->orthographicSize = 6.0f;
  screen->cullingMask = 1u << kProbeLayer;
  struct Sample {
    Vector3 dir;
    Color32 expected;
    Vector3 at;
  };
  std::vector<Sample> samples;
  for (int face = 0; face < 6; ++face) {
    const Face& f = kFaces[face];
    const Vector3 toMarker = f.axis * 4.5f + f.p * 2.0f + f.q * 2.0f;
    const Vector3 dirs[3] = {toMarker, f.axis * 4.5f - f.p * 2.0f + f.q * 2.0f, f.axis * 4.5f + f.p * 2.0f - f.q * 2.0f};
    for (int k = 0; k < 3; ++k) {
      // One column per face and one row per direction, inside a view 16 units wide and 12 high.
      // Face 0 sits at x = 92.5 and face 5 at 107.5, which is 7.5 to either side of the camera;
      // the rows are at y = 4, 0 and -4.
      const Vector3 at(100.0f - 7.5f + 3.0f * static_cast<float>(face), 4.0f - 4.0f * static_cast<float>(k), 0.0f);
      auto mat = std::make_shared<Material>(probeShader);
      mat->SetTexture("Cube", cube);
      mat->SetVector("Dir", Vector4(dirs[k], 0.0f));
      scene().AddMesh("sample", Quad(1.0f), mat, at, kProbeLayer);
      samples.push_back({dirs[k], k == 0 ? Color32{255, 255, 255, 255} : f.color, at});
    }
  }
  const Image img = Frame("cube_samples");
  for (const Sample& s : samples) {
    const Vector3 px = screen->WorldToScreenPoint(s.at);
    // Screen points count y from the bottom and image rows from the top. The first sample lies 40
    // pixels above the middle, at y of about 100, and becomes row 120 - 1 - 100 = 19.
    const int x = static_cast<int>(px.x), y = kHeight - 1 - static_cast<int>(px.y);
    EXPECT_TRUE(ColorNear(img.At(x, y), s.expected))
        << "direction (" << s.dir.x << ", " << s.dir.y << ", " << s.dir.z << ")";
  }
}

TEST_F(RenderTargetGl, CubeTextureFromImagesSamplesByWorldDirection) {
  auto cube = std::make_shared<CubeTexture>(4);
  for (int face = 0; face < 6; ++face) cube->FillFace(face, kFaces[face].color);
  Image front;  // +Z: white top half, black bottom half, as the image is shown
  front.width = front.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t v = y < 2 ? 255 : 0;
      front.pixels.insert(front.pixels.end(), {v, v, v, 255});
    }
  // Replaces the blue that FillFace gave this face; the other five keep their single colour.
  ASSERT_TRUE(cube->SetFace(4, front));
  // A refused image must leave the face alone, as the +Z samples below still expect the white and
  // black halves.
  EXPECT_FALSE(cube->SetFace(4, Image{})) << "wrong size";
  auto probe = CubeProbe(render());
  scene().AddCamera("screen", {0, 0, -5});
  struct Sample {
    Vector3 dir;
    Color32 expected;
    Vector3 at;
  };
  // Direction (0, 0.5, 1) lands a quarter of the way down the +Z face, between rows 0 and 1. Both
  // are white, so filtering between them cannot mix in black; the lower sample falls between two
  // black rows in the same way.
  const Sample samples[] = {
      {{1, 0, 0}, kFaces[0].color, {-2, 1, 0}},   {{-1, 0, 0}, kFaces[1].color, {0, 1, 0}},
      {{0, 1, 0}, kFaces[2].color, {2, 1, 0}},    {{0, -1, 0}, kFaces[3].color, {-2, -1, 0}},
      {{0, 0.5f, 1}, {255, 255, 255, 255}, {0, -1, 0}},  // the top of the +Z image lies up
      {{0, -0.5f, 1}, {0, 0, 0, 255}, {2, -1, 0}},
  };
  for (const Sample& s : samples) {
    auto mat = std::make_shared<Material>(probe);
    mat->SetTexture("Cube", cube);
    mat->SetVector("Dir", Vector4(s.dir, 0.0f));
    scene().AddMesh("sample", Quad(0.5f), mat, s.at);
  }
  const Image img = Frame("cube_texture_samples");
  for (const Sample& s : samples) {
    const float half = std::tan(glm::radians(30.0f)) * 5.0f;
    // For the sample at (-2, 1), half is about 2.887, so x = 80 - 41.6 gives 38 and y = 60 - 20.8
    // gives 39.
    const int x = static_cast<int>(80 + s.at.x / (half * kWidth / kHeight) * 80);
    const int y = static_cast<int>(60 - s.at.y / half * 60);
    EXPECT_TRUE(ColorNear(img.At(x, y), s.expected)) << "direction (" << s.dir.x << ", " << s.dir.y << ", " << s.dir.z << ")";
  }
}

TEST_F(RenderTargetGl, CubeRenderingRefusesA2DTarget) {
  Camera* cam = scene().AddCamera("probe", {0, 0, 0});
  auto flat = RenderTarget::Create2D(16);
  // A target of the wrong shape and a null one are both reported through the return value, so
  // callers have to check it.
  EXPECT_FALSE(cam->RenderCube(flat, 63));
  EXPECT_FALSE(cam->RenderCube(nullptr, 63));
}

TEST_F(RenderTargetGl, CreatedReleasedAndResizedOnRequest) {
  auto target = RenderTarget::Create2D(16);
  EXPECT_FALSE(target->IsCreated()) << "not before the first use";
  EXPECT_TRUE(target->Create(render()));
  EXPECT_TRUE(target->IsCreated());
  // Release drops only the device side; the object stays usable, and the camera below draws into
  // it again.
  target->Release();
  EXPECT_FALSE(target->IsCreated());

  Camera* cam = scene().AddCamera("cam", {0, 0, -5});
  cam->targetTexture = target;
  cam->backgroundColor = {0, 1, 0, 1};
  engine().Frame(0.02);
  EXPECT_TRUE(target->IsCreated()) << "the camera's render makes it again";

  // Resize takes the new size at once but creates nothing. The next frame that renders into the
  // target makes it at 8 by 8.
  target->Resize(8, 8);
  EXPECT_FALSE(target->IsCreated());
  EXPECT_EQ(target->width(), 8);
  engine().Frame(0.02);
  const Image img = render().ReadTarget(*target);
  EXPECT_EQ(img.width, 8);
  // The scene has no meshes, so the green can only come from the camera's clear of the new target.
  EXPECT_TRUE(ColorNear(img.At(4, 4), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace render_test
