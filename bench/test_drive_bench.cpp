// The test drive: headless simulation speed, and frames per second drawn at 1280x720 on
// whatever GL the machine has (Mesa's software renderer here).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/window.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "game/scenes/test_drive.h"
#include "game/vehicle/car_input.h"

namespace {

// Round and round at part throttle with a steady steer: the car stays busy and on the ground.
void Drive(engine::Engine& e) {
  game::TestDrive& d = *game::TestDrive::current;
  auto* script = d.car.root->AddComponent<game::ScriptedCarInput>();
  d.car.physics->playerInput = script;
  script->controls.throttle = 0.6f;
  script->controls.steering = 0.4f;
  e.Run(2.0, 0.02);
}

void BM_TestDriveHeadless(benchmark::State& state) {
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  engine::Engine e;
  e.AddSystem<engine::PhysicsWorld>();
  game::RegisterGameScenes(e);
  e.Boot(game::kTestDriveSceneIndex);
  Drive(e);
  for (auto _ : state) e.Frame(0.02);
  state.counters["simulated_s_per_s"] =
      benchmark::Counter(0.02 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestDriveHeadless)->Unit(benchmark::kMicrosecond);

void BM_TestDriveDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  engine::WindowDef def;
  def.hidden = true;
  def.vsync = false;
  auto window = engine::Window::Open(def);
  if (!window) {
    state.SkipWithError("no GL 3.3 context");
    return;
  }
  {
    engine::Engine e;
    e.AddSystem<engine::PhysicsWorld>();
    e.AddSystem<engine::RenderSystem>(e, engine::OpenRenderDevice(window.get()), window.get());
    game::RegisterGameScenes(e);
    e.Boot(game::kTestDriveSceneIndex);
    Drive(e);
    for (auto _ : state) e.Frame(1.0 / 60.0);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_TestDriveDrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
