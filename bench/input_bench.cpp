// Input: building a frame's snapshot from a burst of events, and reading named axes (the
// controller page reads 30 of them every frame, the driver 6 every physics step).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/input.h"

namespace {

// Builds 30 axis entries as JSON: 20 pad axes, 8 buttons (3 to 10), Horizontal and Mouse X.
// BM_ReadMappingPageAxes spells the same names by hand, so change both together.
std::string MappingTable() {
  std::string json = R"({"axes": [)";
  const char* axes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  // The raw string is split around the number, and the six pad axes repeat: i = 7 gives "joystick
  // axis 7" on axes[1], lefty.
  for (int i = 0; i < 20; ++i)
    json += R"({"name": "joystick axis )" + std::to_string(i) + R"(", "padAxis": ")" + axes[i % 6] + R"("},)";
  for (int i = 3; i <= 10; ++i)
    json += R"({"name": "joystick button )" + std::to_string(i) + R"(", "padPositive": ["a", "b"]},)";
  json += R"({"name": "Horizontal", "positive": ["right", "d"], "negative": ["left", "a"], "padAxis": "leftx"},)";
  // The last entry has no trailing comma and closes the array and the object.
  json += R"({"name": "Mouse X", "mouse": "x", "sensitivity": 0.1}]})";
  return json;
}

void BM_FrameOfEvents(benchmark::State& state) {
  engine::Input in;
  in.Push(engine::GamepadConnectedEvent{1, "pad"});
  // Opens a frame before timing, so the EndFrame at the top of the first iteration has one to
  // close.
  in.BeginFrame();
  for (auto _ : state) {
    in.EndFrame();
    // 16 rounds of four events make 64 per frame. Key A goes down on even rounds and up on odd
    // ones, and touches 0 and 1 begin in the first two rounds and move in the other 14.
    for (int i = 0; i < 16; ++i) {
      const float x = static_cast<float>(i);
      in.Push(engine::MouseMoveEvent{{x, x}});
      in.Push(engine::KeyEvent{engine::Key::A, i % 2 == 0});
      in.Push(engine::GamepadAxisEvent{1, engine::GamepadAxis::LeftX, x / 16.0f});
      in.Push(engine::TouchEvent{i % 2, i < 2 ? engine::TouchPhase::Began : engine::TouchPhase::Moved, {x, x}});
    }
    in.BeginFrame();
    benchmark::DoNotOptimize(in.touchCount());
  }
}
BENCHMARK(BM_FrameOfEvents);

void BM_ReadMappingPageAxes(benchmark::State& state) {
  engine::Input in;
  in.LoadAxisTable(MappingTable());
  in.Push(engine::GamepadConnectedEvent{1, "pad"});
  in.BeginFrame();
  // The names are built ahead of the loop so that string building is not timed.
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("joystick axis " + std::to_string(i));
  for (int i = 3; i <= 10; ++i) names.push_back("joystick button " + std::to_string(i));
  names.push_back("Horizontal");
  names.push_back("Mouse X");
  for (auto _ : state) {
    float sum = 0.0f;
    for (const std::string& n : names) sum += in.GetAxisRaw(n);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadMappingPageAxes);

}  // namespace
