// Frames of a lit scene of 100,000 triangles in 200 draw calls at 1280 x 720, on the
// GL device (Mesa's llvmpipe under SDL's offscreen driver unless a display is used).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace {

using namespace engine;

// A bumpy grid of cols x rows quads: 2 x cols x rows triangles, facing -z.
std::shared_ptr<Mesh> Grid(int cols, int rows, float size, float phase) {
  // A grid has (cols + 1) x (rows + 1) vertices, because neighbouring quads share theirs: 25 x 10
  // quads need 286 vertices for 500 triangles.
  auto m = std::make_shared<Mesh>("grid");
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= cols; ++x) {
      const float u = static_cast<float>(x) / cols, w = static_cast<float>(y) / rows;
      v.emplace_back((u - 0.5f) * size, (w - 0.5f) * size, 0.1f * std::sin(phase + 9.0f * u) * std::cos(7.0f * w));
      uv.emplace_back(u, w);
    }
  std::vector<std::uint32_t> t;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      // Vertices are stored row by row, so the one above lies cols + 1 further on. With 25
      // columns, x = 2 and y = 1 give i = 28 and up = 54.
      const auto i = static_cast<std::uint32_t>(y * (cols + 1) + x);
      const auto up = i + static_cast<std::uint32_t>(cols + 1);
      t.insert(t.end(), {i, up, up + 1, i, up + 1, i + 1});  // clockwise seen from -z
    }
  m->SetVertices(v);
  m->SetUv(0, uv);
  m->SetTriangles(t);
  // Comes after the vertices and triangles are set, since the normals are worked out from them.
  m->RecalculateNormals();
  return m;
}

void BM_RenderFrame(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. This has to run before the window
  // opens, when the driver is chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowDef def;
  // With vsync on, the frame rate would be held to the display's refresh and the timing would show
  // that instead of the drawing cost.
  def.vsync = false;
  def.hidden = true;
  std::string error;
  auto window = Window::Open(def, &error);
  if (!window) {
    state.SkipWithError(("no GL window: " + error).c_str());
    return;
  }
  auto device = CreateGlRenderDevice(&error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    // The inner block destroys the engine, and with it the render system that took over the
    // device, before the window goes away.
    Engine e;
    e.RegisterScene(0, "bench", [](Scene&) {});
    e.Boot();
    auto* render = e.AddSystem<RenderSystem>(e, std::move(device), window.get());
    render->SetSunDirection({0.3f, 0.8f, -0.5f});

    // 200 objects of 500 triangles each give the 100,000 triangles of the scene. Changing this or
    // the grid size changes the load.
    constexpr int kObjects = 200;
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 10; ++i) meshes.push_back(Grid(25, 10, 1.6f, static_cast<float>(i)));  // 500 triangles each
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
      auto m = std::make_shared<Material>(render->shaders().Find("lit"), "lit");
      m->SetColor("Color", {0.3f + 0.08f * i, 0.6f, 0.9f - 0.1f * i, 1.0f});
      materials.push_back(m);
    }
    for (int i = 0; i < kObjects; ++i) {
      GameObject* o = e.CreateObject("grid");
      // Lays the grids out in 10 rows of 20. The 1.7 spacing is wider than the 1.6 grid size, so
      // neighbours do not overlap; x runs from -16 to 16.3.
      o->transform().SetPosition({static_cast<float>(i % 20) * 1.7f - 16.0f, static_cast<float>(i / 20) * 1.7f - 7.6f, 0.0f});
      // Mesh repeats every 10 objects and material every 8, so a given pair returns only after 40
      // objects.
      o->AddComponent<MeshHolder>()->sharedMesh = meshes[static_cast<std::size_t>(i) % meshes.size()];
      o->AddComponent<MeshRenderer>()->materials.push_back(materials[static_cast<std::size_t>(i) % materials.size()]);
    }
    GameObject* cam = e.CreateObject("camera");
    cam->transform().SetPosition({0, 0, -24});
    cam->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.12f, 1};

    e.Frame(1.0 / 60.0);  // uploads and shader compiles happen here
    render->device().Finish();
    for (auto _ : state) {
      e.Frame(1.0 / 60.0);
      // Waiting inside the loop charges each frame's drawing to its own iteration instead of
      // letting work pile up past the timer.
      render->device().Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = render->lastFrame().draws;
    state.counters["triangles"] = static_cast<double>(render->lastFrame().triangles);
    // Time per frame / 1/60 s.
    state.counters["xBudget"] = benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
  }
}
// Wall time is used because CPU time of the main thread would leave out drawing done on other
// threads or on the GPU.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
