// A 500-element menu page: a scroll view of 100 rows, each a panel image, a
// button with its label, a name text and a value text; about 15 rows show at
// once. Layout re-measures every rectangle and text after a window resize;
// drawing builds the page's quads (no GL).
// xBudget prints the time per frame over a 500 microsecond budget.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/quad_batch.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

constexpr double kBudget = 500e-6;  // seconds a frame

struct Page {
  Engine engine;
  UiSystem* ui = nullptr;
  int elements = 0;

  Page() {
    engine.AddSystem<Input>();
    ui = engine.AddSystem<UiSystem>(engine);
    ui->SetScreenSize({1280, 720});
    engine.RegisterScene(0, "bench", [](Scene&) {});
    engine.Boot();
    Canvas* canvas = DefaultControls::CreateCanvas(engine);
    DefaultControls::CreateEventSystem(engine);
    ScrollRect* view = DefaultControls::CreateScrollView(canvas->gameObject(), "page");
    RectTransform::Of(view->gameObject()).Stretch();
    RectTransform& content = *view->content.Get();
    content.SetSizeDelta({0, 4400});
    for (int i = 0; i < 100; ++i) {
      UiImage* row = DefaultControls::CreateImage(content.gameObject(), "row", {0.2f, 0.2f, 0.25f, 0.9f});
      RectTransform& rr = RectTransform::Of(row->gameObject());
      rr.SetAnchors({0.05f, 1.0f}, {0.95f, 1.0f});
      rr.SetPivot({0.5f, 1.0f});
      rr.SetSizeDelta({0, 40});
      rr.SetAnchoredPosition({0, -44.0f * i});
      Button* b = DefaultControls::CreateButton(row->gameObject(), "go", "Go " + std::to_string(i));
      RectTransform::Of(b->gameObject()).SetAnchors({0.8f, 0.0f}, {1.0f, 1.0f});
      RectTransform::Of(b->gameObject()).SetSizeDelta({0, 0});
      Text* name = DefaultControls::CreateText(row->gameObject(), "name", "Event " + std::to_string(i) + " at the harbour");
      RectTransform::Of(name->gameObject()).SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
      RectTransform::Of(name->gameObject()).SetSizeDelta({0, 0});
      Text* value = DefaultControls::CreateText(row->gameObject(), "value", "<color=#ffcc00ff>" + std::to_string(i * 125) + "</color> pts");
      RectTransform::Of(value->gameObject()).SetAnchors({0.5f, 0.0f}, {0.8f, 1.0f});
      RectTransform::Of(value->gameObject()).SetSizeDelta({0, 0});
      value->alignment = TextAnchor::MiddleRight;
      elements += 5;  // row, button, its label, name, value
    }
    engine.Frame(1.0 / 60.0);
  }
};

void BM_LayoutMenuPage(benchmark::State& state) {
  Page page;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    page.ui->SetScreenSize(wide ? Vector2(1600, 720) : Vector2(1280, 720));
    page.ui->ForceUpdateCanvases();
  }
  state.counters["elements"] = page.elements;
  state.counters["xBudget"] =
      benchmark::Counter(kBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutMenuPage)->Unit(benchmark::kMicrosecond);

void BM_DrawMenuPage(benchmark::State& state) {
  Page page;
  QuadBatch batch;
  for (auto _ : state) {
    batch.Clear();
    page.ui->DrawCanvases(batch);
    benchmark::DoNotOptimize(batch.quadCount());
  }
  state.counters["quads"] = static_cast<double>(batch.quadCount());
  state.counters["xBudget"] =
      benchmark::Counter(kBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawMenuPage)->Unit(benchmark::kMicrosecond);

// A whole frame: the pointer moves over the page (ray casts, enter and exit), then it is drawn.
void BM_FrameMenuPage(benchmark::State& state) {
  Page page;
  Input* input = page.engine.GetSystem<Input>();
  float y = 0.0f;
  for (auto _ : state) {
    y = y > 700.0f ? 0.0f : y + 11.0f;
    input->Push(MouseMoveEvent{{1100.0f, y}});
    page.engine.Frame(1.0 / 60.0);
  }
  state.counters["xBudget"] =
      benchmark::Counter(kBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameMenuPage)->Unit(benchmark::kMicrosecond);

}  // namespace
