// The bare frame loop: 10,000 components with FixedUpdate, Update and LateUpdate.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class Ticker : public engine::Component {
  CS_COMPONENT(Ticker)
 public:
  int ticks = 0;
  void FixedUpdate() override { ++ticks; }
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
};

void BM_FrameLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine e;
  e.RegisterScene(0, "bench", [count](engine::Scene& s) {
    for (int i = 0; i < count / 10; ++i) {
      engine::GameObject* root = s.CreateObject("root");
      for (int j = 0; j < 10; ++j) s.CreateObject("child", root)->AddComponent<Ticker>();
    }
  });
  e.Boot();
  e.Frame(0.02);
  for (auto _ : state) e.Frame(0.02);  // one physics step and one frame each
  // Three calls per component per frame.
  state.counters["calls/s"] =
      benchmark::Counter(3.0 * count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
