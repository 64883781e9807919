/*
 * Builds a complete four-wheeled car and two kinds of flat ground in a scene, from code alone.
 * BuildTestCar works from the bottom up: body and collider, wheel objects, torque curve,
 * suspension, optional input, and last the core that refers to them all. Both grounds carry the
 * surface from TestRoadSurface; one is a single box, the other a triangle mesh made by
 * MakeFlatGrid.
 */
#include "game/vehicle/test_car.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/colliders.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"

namespace game {

TestCar BuildTestCar(engine::Scene& scene, const TestCarSettings& settings) {
  TestCar car;
  engine::GameObject* root = scene.CreateObject("Test Car");
  root->SetLayer(engine::kLayerIgnoreRaycast);  // the wheels' rays pass through the body
  root->transform().SetPositionAndRotation(settings.position, settings.rotation);
  car.root = root;

  engine::RigidBody* body = root->AddComponent<engine::RigidBody>();
  body->SetMass(settings.mass);
  body->SetCenterOfMass(Vector3(0.0f));  // at wheel-centre height: no pitch or roll from the tyres
  auto* box = root->AddComponent<engine::BoxCollider>();
  box->SetCenter(kTestCarBoxCentre);
  box->SetSize(kTestCarBoxSize);
  car.body = body;

  // Names and places share the order front left, front right, rear left, rear right, which must
  // match the wheel indices used for the suspension below.
  const char* names[kWheelCount] = {"Front Left", "Front Right", "Rear Left", "Rear Right"};
  const Vector3 places[kWheelCount] = {{-kTestCarHalfTrack, 0.0f, kTestCarHalfWheelbase},
                                       {kTestCarHalfTrack, 0.0f, kTestCarHalfWheelbase},
                                       {-kTestCarHalfTrack, 0.0f, -kTestCarHalfWheelbase},
                                       {kTestCarHalfTrack, 0.0f, -kTestCarHalfWheelbase}};
  PerWheel<engine::GameObject*> wheelObjects{};
  for (int i = 0; i < kWheelCount; ++i) {
    // The pivot holds the mounting point and the wheel hangs under it, so the wheel's local pose
    // is measured from that point.
    engine::GameObject* pivot = scene.CreateObject(std::string("Pivot ") + names[i], root);
    pivot->transform().SetLocalPosition(places[i]);
    wheelObjects[i] = scene.CreateObject(std::string("Wheel ") + names[i], pivot);
  }

  auto* curve = root->AddComponent<ParametricTorqueCurve>();
  curve->lowerBound = 1000.0f / kRpmPerRadPerSecond;  // 104.72, the default engine range
  curve->upperBound = 9000.0f / kRpmPerRadPerSecond;  // 942.48
  car.curve = curve;

  auto* wheels = root->AddComponent<WheelSuspension>();
  wheels->body = body;
  wheels->frontLeftWheel = wheelObjects[FrontLeft];
  wheels->frontRightWheel = wheelObjects[FrontRight];
  wheels->rearLeftWheel = wheelObjects[RearLeft];
  wheels->rearRightWheel = wheelObjects[RearRight];
  car.wheels = wheels;

  // Without input car.input stays unset, and the core below gets an empty playerInput.
  if (settings.withInput) car.input = root->AddComponent<ScriptedCarInput>();

  auto* physics = root->AddComponent<VehiclePhysics>();
  physics->body = body;
  physics->wheels = wheels;
  physics->torqueCurve = curve;
  physics->playerInput = car.input;
  // Suspension and core refer to each other. The core is created second, so this link can only be
  // made here.
  wheels->core = physics;
  car.physics = physics;
  return car;
}

// Each call makes a separate asset. Its peak and sliding grip equal kUntaggedGrip, so in grip this
// road matches ground without a tag.
SurfaceAsset TestRoadSurface() {
  auto road = std::make_shared<SurfaceProperties>();
  road->grip = {1.0f, 0.7f, 0.01f};
  road->offTrackWeight = 1.0f;
  return road;
}

engine::GameObject* BuildTestGround(engine::Scene& scene) {
  engine::GameObject* ground = scene.CreateObject("Ground");
  // The box is 2 m high and centred 1 m down, which puts its top face at y = 0.
  ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
  auto* box = ground->AddComponent<engine::BoxCollider>();
  box->SetSize({2000.0f, 2.0f, 2000.0f});
  ground->AddComponent<SurfaceTag>(TestRoadSurface());
  return ground;
}

// Lays n by n square cells at y = 0, starting from the corner at minus half the size. Size 10 with
// cell 2.5 gives n = 4, hence 25 vertices and 96 indices. The cell length is used as given, so the
// grid is centred and has the full size only if size is a multiple of cell.
FlatGrid MakeFlatGrid(float size, float cell) {
  // Adding a half rounds to the nearest count, so a quotient of 3.9999 still gives 4 cells; the
  // lower limit keeps at least one.
  const int n = std::max(1, static_cast<int>(size / cell + 0.5f));
  const float half = size * 0.5f;
  FlatGrid grid;
  grid.vertices.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      grid.vertices.push_back({-half + static_cast<float>(x) * cell, 0.0f, -half + static_cast<float>(z) * cell});
  grid.indices.reserve(static_cast<std::size_t>(n * n * 6));
  // Vertices lie row by row along x with n + 1 in a row, so for n = 4 the vertex at x 1, z 2 is 2
  // * 5 + 1 = 11.
  auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * (n + 1) + x); };
  // Each cell becomes two triangles that share the diagonal from (x, z) to (x + 1, z + 1). Both
  // wind so that their cross product points up; a changed order would turn the face over.
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      grid.indices.insert(grid.indices.end(),
                          {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
  return grid;
}

engine::GameObject* BuildMeshGround(engine::Scene& scene, float size, float cell) {
  FlatGrid grid = MakeFlatGrid(size, cell);
  engine::GameObject* ground = scene.CreateObject("Mesh Ground");
  // The arrays are moved out of the grid, so it must not be read after this.
  ground->AddComponent<engine::MeshCollider>()->SetMesh(std::move(grid.vertices), std::move(grid.indices));
  ground->AddComponent<SurfaceTag>(TestRoadSurface());
  return ground;
}

}  // namespace game
