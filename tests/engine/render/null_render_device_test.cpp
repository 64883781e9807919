// The same scenes run headless on the null device, which records what it was asked to draw.
#include "engine/render/null_render_device.h"

#include <algorithm>

#include "engine/render/render_target.h"
#include "render_test_support.h"

namespace render_test {
namespace {

class NullRenderDeviceTest : public NullTest {
 protected:
  // Makes a new material per call, so objects in a test share the shader but not the material.
  std::shared_ptr<Material> Unlit() { return std::make_shared<Material>(render().shaders().Find("unlit"), "unlit"); }

  std::vector<std::string> PassLabels() const {
    std::vector<std::string> out;
    for (const auto& p : device_->passes()) out.push_back(p.label);
    return out;
  }
  // Object names drawn in the pass with this label.
  std::vector<std::string> DrawsIn(const std::string& pass) const {
    std::vector<std::string> out;
    // A draw stores the index of its pass, negative when it has none, so that is tested before the
    // index is used.
    for (const auto& d : device_->draws())
      if (d.pass >= 0 && device_->passes()[static_cast<std::size_t>(d.pass)].label == pass) out.push_back(d.label);
    // Sorted so that tests do not depend on draw order; duplicates stay, which lets a test count
    // objects of the same name.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(NullRenderDeviceTest, CamerasIntoTargetsFirstThenByDepthAndOnlyWhatTheySee) {
  Camera* late = scene().AddCamera("screen-late", {0, 0, -5});
  late->depth = 2.0f;
  // Bit n of the mask admits layer n, so this camera sees layer 1 alone.
  late->cullingMask = 1u << 1;
  Camera* early = scene().AddCamera("screen-early", {0, 0, -5});
  early->depth = -1.0f;
  Camera* toTexture = scene().AddCamera("to-texture", {0, 0, -5});
  toTexture->depth = 10.0f;  // still first: it draws into a target
  toTexture->targetTexture = RenderTarget::Create2D(32);
  Camera* off = scene().AddCamera("disabled", {0, 0, -5});
  off->SetEnabled(false);

  scene().AddMesh("layer0", Quad(), Unlit(), {0, 0, 0});
  scene().AddMesh("layer1", Quad(), Unlit(), {0, 0, 0}, 1);
  scene().AddMesh("behind", Quad(), Unlit(), {0, 0, -20});  // behind every camera: culled
  scene().AddMesh("disabled", Quad(), Unlit(), {0, 0, 0})->SetEnabled(false);
  scene().AddMesh("inactive", Quad(), Unlit(), {0, 0, 0})->gameObject().SetActive(false);
  scene().AddMesh("no-material", Quad(), nullptr, {0, 0, 0});

  // Forgets what was recorded during set-up, so the pass list below describes exactly one frame.
  device().ClearRecords();
  engine().Frame(0.02);
  // The target camera leads in spite of its depth of 10; the screen cameras follow by rising
  // depth, -1 before 2.
  const std::vector<std::string> expected = {"frame", "clear", "to-texture", "screen-early", "screen-late"};
  EXPECT_EQ(PassLabels(), expected);
  EXPECT_EQ(DrawsIn("to-texture"), (std::vector<std::string>{"layer0", "layer1"}));
  EXPECT_EQ(DrawsIn("screen-early"), (std::vector<std::string>{"layer0", "layer1"}));
  EXPECT_EQ(DrawsIn("screen-late"), (std::vector<std::string>{"layer1"}));
  // The mask is tested before the view: the late camera skips "behind" for its layer, so just the
  // other two count it as culled.
  EXPECT_EQ(render().lastFrame().culled, 2) << "behind two cameras; the third does not see its layer";

  // Render on request works for a disabled camera; the next frame no longer clears the made target.
  device().ClearRecords();
  // This happens before the frame, so its pass is recorded ahead of "frame".
  EXPECT_TRUE(off->Render());
  engine().Frame(0.02);
  EXPECT_EQ(PassLabels(), (std::vector<std::string>{"disabled", "frame", "to-texture", "screen-early", "screen-late"}));
}

TEST_F(NullRenderDeviceTest, DestroyedAndClonedRenderersFollowTheScene) {
  scene().AddCamera("cam", {0, 0, -5});
  MeshRenderer* r = scene().AddMesh("box", Quad(), Unlit(), {0, 0, 0});
  // The clone keeps the object's name, so both copies show up as "box" below.
  engine().Instantiate(r->gameObject());
  device().ClearRecords();
  engine().Frame(0.02);
  EXPECT_EQ(DrawsIn("cam"), (std::vector<std::string>{"box", "box"}));
  engine().Destroy(&r->gameObject());
  device().ClearRecords();
  engine().Frame(0.02);
  EXPECT_EQ(DrawsIn("cam"), (std::vector<std::string>{"box"}));
}

TEST_F(NullRenderDeviceTest, ChangedMeshStreamsAloneAreUploaded) {
  scene().AddCamera("cam", {0, 0, -5});
  auto mesh = Quad();
  mesh->MarkDynamic();
  scene().AddMesh("smoke", mesh, Unlit(), {0, 0, 0});
  engine().Frame(0.02);
  // Later checks compare with this count, so uploads made by the first frame do not matter to
  // them.
  const int uploads = device().meshUploads();
  EXPECT_EQ(device().lastUploadStreams(), kStreamAll);

  engine().Frame(0.02);
  EXPECT_EQ(device().meshUploads(), uploads) << "unchanged: no upload";

  // Four colours match the quad's four vertices, so the other streams on the device remain valid.
  mesh->SetColors(std::vector<Color>(4, Color::White()));
  engine().Frame(0.02);
  EXPECT_EQ(device().meshUploads(), uploads + 1);
  EXPECT_EQ(device().lastUploadStreams(), kStreamColors) << "one stream rewritten, one uploaded";

  // Two writes between frames advance the mesh version twice, but the upload happens when the
  // frame draws and so covers both.
  mesh->SetColors(std::vector<Color>(4, Color::Black()));
  mesh->SetColors(std::vector<Color>(4, Color::White()));
  engine().Frame(0.02);
  EXPECT_EQ(device().meshUploads(), uploads + 2) << "at most once per frame";

  mesh->SetVertices(std::vector<Vector3>(5, Vector3(0.0f)));
  engine().Frame(0.02);
  EXPECT_EQ(device().lastUploadStreams(), kStreamAll) << "a new vertex count uploads everything";
}

TEST_F(NullRenderDeviceTest, MeshesWithBadIndicesOrStreamsAreRefusedNotDrawnBroken) {
  scene().AddCamera("cam", {0, 0, -5});
  auto mesh = Quad();
  // The quad has vertices 0 to 3, so index 9 points past the end and the whole mesh is refused.
  mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 9});
  scene().AddMesh("bad-index", mesh, Unlit(), {0, 0, 0});
  auto shortNormals = Quad();
  // Two normals for four vertices: here just the stream is dropped and the object is still drawn.
  shortNormals->SetNormals(std::vector<Vector3>(2, Vector3(0, 0, -1)));
  scene().AddMesh("short-normals", shortNormals, Unlit(), {0, 0, 0});
  device().ClearRecords();
  engine().Frame(0.02);
  EXPECT_EQ(DrawsIn("cam"), (std::vector<std::string>{"short-normals"})) << "a stream of the wrong length is left out";
}

TEST_F(NullRenderDeviceTest, LostTargetsReadAsNotCreatedUntilRenderedAgain) {
  auto target = RenderTarget::Create2D(8, 32, TextureFormat::RGBA8_sRGB);
  Camera* cam = scene().AddCamera("preview", {0, 0, -5});
  cam->targetTexture = target;
  // Create2D describes the target; the device's copy is first made when a camera renders into it.
  EXPECT_FALSE(target->IsCreated());
  engine().Frame(0.02);
  EXPECT_TRUE(target->IsCreated());
  device().LoseTargets();
  EXPECT_FALSE(target->IsCreated());
  engine().Frame(0.02);
  EXPECT_TRUE(target->IsCreated()) << "made again at its next render";
  engine().Frame(0.02);
  EXPECT_EQ(device().liveTargets(), 1) << "the lost copy is freed at the next draw";
  // The test and the camera each hold a handle, and both must let go before the device copy can be
  // freed on the next frame.
  target.reset();
  cam->targetTexture.reset();
  engine().Frame(0.02);
  EXPECT_EQ(device().liveTargets(), 0) << "freed with the last handle";
}

TEST_F(NullRenderDeviceTest, FailedPassesReportFailure) {
  Camera* cam = scene().AddCamera("probe", {0, 0, 0});
  auto cube = RenderTarget::CreateCube(16);
  // 63 is 0b111111, one bit for each of the six cube faces.
  ASSERT_TRUE(cam->RenderCube(cube, 63));
  device().FailPasses(true);
  EXPECT_FALSE(cam->RenderCube(cube, 1));
  EXPECT_FALSE(cam->Render());
  // Switched off again so that the passes below can succeed, then the records are cleared so that
  // just those are counted.
  device().FailPasses(false);
  device().ClearRecords();
  // Bits 2 and 5 are set, so two passes are recorded, for faces 2 and 5 in that order.
  ASSERT_TRUE(cam->RenderCube(cube, 0b100100));
  ASSERT_EQ(device().passes().size(), 2u);
  EXPECT_EQ(device().passes()[0].face, 2);
  EXPECT_EQ(device().passes()[1].face, 5);
  EXPECT_FALSE(device().passes()[0].frontFaceClockwise) << "cube faces are mirrored views";
}

TEST_F(NullRenderDeviceTest, ReplacementShaderDrawsEveryObjectWithItsState) {
  Camera* cam = scene().AddCamera("shadow", {0, 0, -5});
  ShaderDef def;
  def.name = "test/caster";
  def.state.cull = CullMode::Off;
  def.vertexText = "void main() {}";
  def.fragmentText = "void main() {}";
  // While this is set, the camera uses this shader in place of each object's own, including its
  // render state.
  cam->replacementShader = render().shaders().Register(def);
  scene().AddMesh("a", Quad(), Unlit(), {0, 0, 0});
  scene().AddMesh("b", Quad(), std::make_shared<Material>(render().shaders().Find("unlit/alpha")), {0, 0, 0});
  device().ClearRecords();
  engine().Frame(0.02);
  ASSERT_EQ(device().draws().size(), 2u);
  EXPECT_EQ(device().draws()[0].program, device().draws()[1].program);
  EXPECT_EQ(device().draws()[0].state.cull, CullMode::Off);
  // Object b's own material uses the alpha shader; blending is off because the state comes from
  // the replacement, which left blend at its default.
  EXPECT_EQ(device().draws()[1].state.blend, BlendMode::Off);
}

TEST_F(NullRenderDeviceTest, MainCameraIsTheFirstEnabledOneFlaggedMain) {
  EXPECT_EQ(Camera::Main(engine()), nullptr);
  Camera* a = scene().AddCamera("a", {0, 0, 0});
  Camera* b = scene().AddCamera("b", {0, 0, 0});
  Camera* c = scene().AddCamera("c", {0, 0, 0});
  EXPECT_EQ(Camera::Main(engine()), nullptr) << "none is flagged";
  b->isMain = true;
  c->isMain = true;
  // Both b and c qualify, and the one created first wins. Disabling the camera or deactivating its
  // object takes it out of the search, which is how c and then nothing is returned.
  EXPECT_EQ(Camera::Main(engine()), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine()), c);
  c->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(engine()), nullptr);
  (void)a;
}

TEST_F(NullRenderDeviceTest, DeviceMeshIsFreedWithItsLastHolder) {
  scene().AddCamera("cam", {0, 0, -5});
  // The quad is passed as a temporary, so no handle in the test keeps the mesh alive after the
  // object is destroyed.
  MeshRenderer* r = scene().AddMesh("m", Quad(), Unlit(), {0, 0, 0});
  engine().Frame(0.02);
  // Compared as a difference, since the device may hold other meshes too.
  const int meshes = device().liveMeshes();
  engine().Destroy(&r->gameObject());
  engine().Frame(0.02);  // freed at the end of this frame
  engine().Frame(0.02);  // released on the device at the start of the next draw
  EXPECT_EQ(device().liveMeshes(), meshes - 1);
}

}  // namespace
}  // namespace render_test
