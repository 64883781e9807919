// One physics step of a car-sized body held up by four wheel ray casts, circling over a
// track-sized triangle mesh (400 m x 400 m of gentle bumps in 2 m cells, 80,000 triangles).
// xBudget prints the time per step over a 25 microsecond budget.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace {

using engine::Vector3;

constexpr float kGround = 400.0f;
constexpr float kCell = 2.0f;
constexpr double kBudget = 25e-6;  // seconds a step

engine::GameObject* Track(engine::Engine& e) {
  const int n = static_cast<int>(kGround / kCell);
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const float x = -kGround / 2 + kCell * static_cast<float>(i), z = -kGround / 2 + kCell * static_cast<float>(j);
      vertices.push_back({x, 0.3f * std::sin(x / 7.0f) * std::cos(z / 11.0f), z});
    }
  auto at = [n](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)  // clockwise seen from above: the front faces up
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
  engine::GameObject* o = e.CreateObject("track");
  o->AddComponent<engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
  return o;
}

// Four spring-damper wheels on rays, a set yaw rate and speed: the shape of the car's step.
class Wheels : public engine::Component {
  CS_COMPONENT(Wheels)
 public:
  void FixedUpdate() override {
    auto* body = gameObject().GetComponent<engine::RigidBody>();
    auto* physics = engine().GetSystem<engine::PhysicsWorld>();
    const engine::Transform& t = transform();
    const float dt = static_cast<float>(engine().time().deltaTime());
    for (int w = 0; w < 4; ++w) {
      const Vector3 pivot = t.TransformPoint({w % 2 ? 0.8f : -0.8f, -0.3f, w < 2 ? 1.3f : -1.3f});
      const auto hit = physics->Raycast(pivot, -t.up(), kReach, engine::kDefaultRaycastLayers, body);
      const float length = hit ? hit->distance : kReach;
      const float force = std::max(0.0f, 30000.0f * (kRest - length) + 3000.0f * (last[w] - length) / dt);
      last[w] = length;
      if (hit) body->AddForceAtPosition(engine::kVectorUp * force, pivot);
    }
    const Vector3 v = body->velocity();
    const Vector3 forward = t.forward() * 15.0f;
    body->SetVelocity({forward.x, v.y, forward.z});
    const Vector3 w = body->angularVelocity();
    body->SetAngularVelocity({w.x, 0.4f, w.z});
  }

 private:
  static constexpr float kRest = 0.9f, kReach = 1.2f;
  float last[4] = {kRest, kRest, kRest, kRest};
};

void BM_CarStepOverTrack(benchmark::State& state) {
  engine::Engine e;
  auto* physics = e.AddSystem<engine::PhysicsWorld>();
  Track(e);
  engine::GameObject* car = e.CreateObject("car");
  car->transform().SetPosition({0, 1.1f, -37.5f});
  car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
  auto* body = car->AddComponent<engine::RigidBody>();
  body->SetMass(1200.0f);
  body->SetCenterOfMass({0, -0.3f, 0.1f});
  car->AddComponent<Wheels>();
  const double dt = e.time().fixedDeltaTime();
  for (int i = 0; i < 100; ++i) e.Frame(dt);  // settle on the springs
  const auto before = physics->stepCount();
  for (auto _ : state) e.Frame(dt);  // one physics step and one frame each
  if (physics->stepCount() - before != static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("a frame did not run exactly one step");
  const float y = car->transform().position().y;
  if (y < 0.8f || y > 1.4f) state.SkipWithError("the car is not riding on its wheels");
  state.counters["xBudget"] =
      benchmark::Counter(kBudget, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarStepOverTrack)->Unit(benchmark::kMicrosecond);

void BM_RaycastOntoTrack(benchmark::State& state) {
  engine::Engine e;
  auto* physics = e.AddSystem<engine::PhysicsWorld>();
  Track(e);
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 150.0f ? -150.0f : x + 0.37f;
    benchmark::DoNotOptimize(physics->Raycast({x, 2.0f, x * 0.5f}, {0, -1, 0}, 5.0f));
  }
}
BENCHMARK(BM_RaycastOntoTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
