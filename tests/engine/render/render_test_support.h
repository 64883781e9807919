#pragma once
// Shared set-up of the drawing tests: an engine with a RenderSystem on real GL (an
// offscreen SDL window on Mesa) or on the null device, and small scene helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"

namespace render_test {

using namespace engine;

inline std::string ShotPath(const std::string& name) {
  std::filesystem::create_directories(CS_RENDER_SHOTS);
  return std::string(CS_RENDER_SHOTS) + "/" + name + ".png";
}

// A square of side `size` in the x-y plane at z = 0, facing -z (toward a camera on -z).
inline std::shared_ptr<Mesh> Quad(float size = 1.0f) {
  auto m = std::make_shared<Mesh>("quad");
  const float h = size * 0.5f;
  const std::vector<Vector3> v = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  const std::vector<Vector3> n(4, Vector3(0, 0, -1));
  const std::vector<Vector2> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Clockwise seen from -z: bottom left, top left, top right, bottom right.
  const std::vector<std::uint32_t> t = {0, 1, 2, 0, 2, 3};
  m->SetVertices(v);
  m->SetNormals(n);
  m->SetUv(0, uv);
  m->SetTriangles(t);
  return m;
}

// Scene helpers over an engine with a booted empty scene.
class SceneFixture {
 public:
  SceneFixture() {
    engine_.RegisterScene(0, "test", [](Scene&) {});
    engine_.Boot();
  }
  virtual ~SceneFixture() = default;

  Engine& engine() { return engine_; }

  Camera* AddCamera(const std::string& name, const Vector3& position, const Quaternion& rotation = kQuaternionIdentity) {
    GameObject* o = engine_.CreateObject(name);
    o->transform().SetPositionAndRotation(position, rotation);
    return o->AddComponent<Camera>();
  }

  MeshRenderer* AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                        const Vector3& position, int layer = 0) {
    GameObject* o = engine_.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    o->AddComponent<MeshHolder>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->materials.push_back(std::move(material));
    return r;
  }

 protected:
  Engine engine_;
};

// Real GL: skips the test when no GL 3.3 context can be made at all.
class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
    WindowDef def;
    def.width = kWidth;
    def.height = kHeight;
    def.hidden = true;
    def.vsync = false;
    std::string error;
    window_ = Window::Open(def, &error);
    if (!window_) GTEST_SKIP() << "no GL context: " << error;
    auto device = CreateGlRenderDevice(&error);
    if (!device) GTEST_SKIP() << error;
    scene_ = std::make_unique<SceneFixture>();
    render_ = scene_->engine().AddSystem<RenderSystem>(scene_->engine(), std::move(device), window_.get());
  }
  void TearDown() override {
    scene_.reset();  // the engine and its renderer go while the context lives
    window_.reset();
  }

  SceneFixture& scene() { return *scene_; }
  Engine& engine() { return scene_->engine(); }
  RenderSystem& render() { return *render_; }

  std::shared_ptr<Material> MakeMaterial(const std::string& shader, const Color& color) {
    auto m = std::make_shared<Material>(render_->shaders().Find(shader), shader);
    EXPECT_TRUE(m->shader()) << "no shader " << shader;
    m->SetColor("Color", color);
    return m;
  }

  // Runs one frame and returns what it drew, saved as a PNG under the build folder.
  Image Frame(const std::string& shotName) {
    Image shot;
    render_->CaptureNextFrame([&](const Image& img) { shot = img; });
    engine().Frame(0.02);
    EXPECT_FALSE(shot.empty());
    shot.WritePng(ShotPath(shotName));
    return shot;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneFixture> scene_;
  RenderSystem* render_ = nullptr;
};

// The null device with the same engine set-up.
class NullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = std::make_unique<SceneFixture>();
    auto device = std::make_unique<NullRenderDevice>();
    device_ = device.get();
    render_ = scene_->engine().AddSystem<RenderSystem>(scene_->engine(), std::move(device));
    render_->SetScreenSize(160, 120);
  }
  SceneFixture& scene() { return *scene_; }
  Engine& engine() { return scene_->engine(); }
  RenderSystem& render() { return *render_; }
  NullRenderDevice& device() { return *device_; }

  std::unique_ptr<SceneFixture> scene_;
  RenderSystem* render_ = nullptr;
  NullRenderDevice* device_ = nullptr;
};

inline int Diff(std::uint8_t a, std::uint8_t b) { return a > b ? a - b : b - a; }

// Channel-wise comparison with a tolerance (llvmpipe rounds a little differently from exact maths).
inline ::testing::AssertionResult ColorNear(const Color32& actual, const Color32& expected, int tolerance = 3) {
  if (Diff(actual.r, expected.r) <= tolerance && Diff(actual.g, expected.g) <= tolerance &&
      Diff(actual.b, expected.b) <= tolerance && Diff(actual.a, expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ", " << int(actual.a) << ") expected (" << int(expected.r) << ", "
                                       << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

inline Color32 Bytes(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace render_test
