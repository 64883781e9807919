// The test drive drawn for real: sky above, track below, the car in the middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "game/scenes/test_drive.h"
#include "game/vehicle/chase_camera.h"
#include "game/vehicle/test_car.h"

namespace {

using engine::Color32;

// Owns a hidden window and a full engine running the test drive scene. The render and input
// pointers belong to the engine and are valid only after Open succeeds.
struct DrawnDrive {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Engine> engine;
  engine::RenderSystem* render = nullptr;
  engine::Input* input = nullptr;

  bool Open() {
    engine::WindowDef def;
    def.hidden = true;
    def.vsync = false;
    std::string error;
    window = engine::Window::Open(def, &error);
    // Failure here means the machine cannot open the window; the tests then skip instead of
    // failing.
    if (!window) return false;
    engine = std::make_unique<engine::Engine>();
    engine->AddSystem<engine::PhysicsWorld>();
    input = engine->AddSystem<engine::Input>();
    render = engine->AddSystem<engine::RenderSystem>(*engine, engine::OpenRenderDevice(window.get()), window.get());
    game::RegisterGameScenes(*engine);
    // Booting comes last because the scene needs its systems and its registration in place; the
    // wheel set-up, for one, looks up the PhysicsWorld.
    engine->Boot(game::kTestDriveSceneIndex);
    return true;
  }
  ~DrawnDrive() { engine.reset(); }  // before the window and its context

  engine::Image Shot(const char* name) {
    engine::Image image;
    // The capture has to be requested before the frame that fulfils it. The callback writes to a
    // local by reference, so it must run inside Frame; if it does not, the image stays empty and
    // the tests' ASSERT reports it.
    render->CaptureNextFrame([&](const engine::Image& i) { image = i; });
    engine->Frame(0.02);
    std::filesystem::create_directories(CS_SHOT_DIR);
    // Written before the caller checks any pixel, so a failing run still leaves its picture
    // behind.
    image.WritePng(std::string(CS_SHOT_DIR) + "/" + name + ".png");
    return image;
  }
};

// Green is ignored: (120, 170, 220) passes, while white fails for lack of a lead over red.
bool Bluish(Color32 c) { return c.b > 150 && c.b > c.r + 20; }
// The red range shuts out both a black, undrawn frame and a bright sky.
bool Greyish(Color32 c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 30 && c.r < 140; }
bool Reddish(Color32 c) { return c.r > 120 && c.r > c.g * 2 && c.r > c.b * 2; }

TEST(TestDriveDrawing, ChaseViewShowsSkyTrackAndCar) {
  DrawnDrive d;
  if (!d.Open()) GTEST_SKIP() << "no GL 3.3 context here";
  // One simulated second lets the car settle on its springs before the picture is taken.
  d.engine->Run(1.0, 0.02);
  const engine::Image image = d.Shot("chase");
  ASSERT_FALSE(image.empty());
  const int w = image.width, h = image.height;
  EXPECT_TRUE(Bluish(image.At(w / 2, h / 10))) << "sky above";
  EXPECT_TRUE(Greyish(image.At(w / 2, h - h / 20))) << "tarmac below";
  // The car fills the lower middle of the view: some red there.
  int red = 0;
  // Samples every fourth pixel. At 1280 by 720, for example, that is 45 rows of 64, so more than
  // 100 hits is about 3.5 percent of the region.
  for (int y = h / 2; y < h * 3 / 4; y += 4)
    for (int x = w * 2 / 5; x < w * 3 / 5; x += 4) red += Reddish(image.At(x, y)) ? 1 : 0;
  EXPECT_GT(red, 100) << "the red car in the middle";
}

TEST(TestDriveDrawing, SideViewShowsBodyAndWheels) {
  DrawnDrive d;
  if (!d.Open()) GTEST_SKIP() << "no GL 3.3 context here";
  d.engine->Run(1.0, 0.02);
  game::TestDrive& drive = *game::TestDrive::current;
  // Otherwise the chase camera could move the mount again during the frame that Shot runs.
  drive.chase->SetEnabled(false);
  const engine::Vector3 car = drive.car.root->transform().position();
  const engine::Vector3 right = drive.car.root->transform().right();
  engine::Transform& mount = drive.chase->transform();
  mount.SetPosition(car + right * 6.0f + engine::Vector3(0, 0.6f, 0));
  mount.LookAt(car + engine::Vector3(0, 0.3f, 0));
  // Clears the camera's own tilt so that the mount's LookAt alone sets the view.
  drive.cameraObject->transform().SetLocalEulerAngles({0, 0, 0});
  const engine::Image image = d.Shot("side");
  ASSERT_FALSE(image.empty());
  // Dark tyres near the bottom of the body, on both sides of the middle.
  const int w = image.width, h = image.height;
  // Counts near-black samples on every second pixel between two columns, in the third quarter of
  // the height.
  auto dark = [&](int x0, int x1) {
    int n = 0;
    for (int y = h / 2; y < h * 3 / 4; y += 2)
      for (int x = x0; x < x1; x += 2) {
        const Color32 c = image.At(x, y);
        n += (c.r < 45 && c.g < 45 && c.b < 45) ? 1 : 0;
      }
    return n;
  };
  // The middle tenth of the width is left out, so one dark patch in the centre cannot pass for
  // both wheels.
  EXPECT_GT(dark(w / 5, w / 2 - w / 20), 40) << "a wheel on the left half";
  EXPECT_GT(dark(w / 2 + w / 20, w * 4 / 5), 40) << "a wheel on the right half";
}

}  // namespace
