// countersteer: opens the window and runs the game until the player quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/window.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "game/scenes/test_drive.h"

namespace {

// Defaults here stand for flags that are not given. Parse writes straight into this struct, so its
// fields may be half updated when Parse returns false, and main then exits without using them.
struct Options {
  bool fullscreen = false;
  std::string screenshot;  // write this PNG after `frames` frames, then quit
  int frames = 0;          // quit after this many frames (0: run until the player quits)
  int width = 1280, height = 720;
};

void Usage() {
  std::puts(
      "usage: countersteer [--test-drive] [--fullscreen] [--size WxH]\n"
      "                    [--frames N] [--screenshot FILE.png]\n"
      "  --test-drive     start on the test track (the first scene)\n"
      "  --fullscreen     start fullscreen (F11 toggles)\n"
      "  --size WxH       window size in pixels\n"
      "  --frames N       quit after N frames\n"
      "  --screenshot F   after the last frame, write it to F (needs --frames)");
}

// Walks the arguments once and stops with false at the first unknown flag or bad value, on which
// main prints the usage text and exits with 2.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the following argument as a flag's value and moves i past it, so the loop does not
    // read it again as a flag. Returns null when the flag is the last argument.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // Accepted but changes nothing, since main boots the test drive scene in every case.
    if (a == "--test-drive") continue;
    if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--frames") {
      const char* v = next();
      o.frames = v ? std::atoi(v) : 0;
      // atoi gives 0 for text that is not a number, so "--frames abc" fails here just like a
      // missing value or a negative count.
      if (o.frames <= 0) return false;
    } else if (a == "--screenshot") {
      const char* v = next();
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--size") {
      const char* v = next();
      // Both numbers must be read: "800x600" converts two and passes, "800" converts one and is
      // refused.
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 320 || o.height < 200) return false;
    } else {
      return false;
    }
  }
  // Checked after the loop so that --screenshot and --frames may come in either order.
  return o.screenshot.empty() || o.frames > 0;
}

// Time source handed to the engine. The steady clock never runs backwards, but its starting point
// is arbitrary, so only differences between two readings mean anything.
double Seconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// F11 toggles fullscreen; it lives here because the window belongs to the application.
class WindowKeys : public engine::EngineSystem {
 public:
  // Keeps references only, so the input system and the window must outlive this object.
  WindowKeys(engine::Input& input, engine::Window& window) : input_(input), window_(window) {}
  void ProcessEvents() override {
    if (input_.GetKeyDown(engine::Key::F11)) window_.ToggleFullscreen();
  }

 private:
  engine::Input& input_;
  engine::Window& window_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }

  engine::WindowDef def;
  def.width = options.width;
  def.height = options.height;
  def.fullscreen = options.fullscreen;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(def, &error);
  if (!window) {
    std::fprintf(stderr, "countersteer: cannot open a window: %s\n", error.c_str());
    return 1;
  }

  {
    // The engine lives in its own block and is destroyed at the closing brace, while the window
    // still exists. The resize callback, WindowKeys and the render system were all given the bare
    // window.
    engine::Engine engine(Seconds);
    auto* platform = engine.AddSystem<engine::SdlPlatform>(engine);
    auto* input = engine.AddSystem<engine::Input>();
    platform->SubscribeResize([w = window.get()](int width, int height) { w->OnResized(width, height); });
    engine.AddSystem<WindowKeys>(*input, *window);
    engine.AddSystem<engine::PhysicsWorld>();
    engine.AddSystem<engine::AudioSystem>(engine);
    auto* render = engine.AddSystem<engine::RenderSystem>(engine, engine::OpenRenderDevice(window.get()), window.get());

    game::RegisterGameScenes(engine);
    engine.Boot(game::kTestDriveSceneIndex);
    // Frames count from 1. With --frames 3 and a screenshot, the shot is requested just before the
    // third Frame call and the quit just after it, so the loop ends after exactly three frames
    // unless something quits earlier.
    for (int frame = 1; !engine.hasQuit(); ++frame) {
      if (options.frames > 0 && frame == options.frames && !options.screenshot.empty())
        render->RequestScreenshot(options.screenshot);
      engine.Frame();
      if (options.frames > 0 && frame >= options.frames) engine.RequestQuit();
    }
  }
  return 0;
}
