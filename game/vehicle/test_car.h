#pragma once
// The test car and its ground, built on a given scene: a 1200 kg car with its root at
// wheel-centre height, a 1.8 x 0.9 x 4.2 m body box out of the wheels' ray mask and four
// wheels 2.6 m apart with a 1.56 m track. Tests, benchmarks and the test drive share it.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/math/types.h"
#include "game/vehicle/vehicle_physics.h"

namespace engine {
class RigidBody;
}

namespace game {

struct TestCarSettings {
  float mass = 1200.0f;                     // kg
  Vector3 position{0.0f, 0.32f, 0.0f};      // root, world: the wheel centres at rest
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool withInput = true;                    // a ScriptedCarInput as the player's input
};

// The parts of a built test car.
struct TestCar {
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::RigidBody> body;
  engine::Ref<VehiclePhysics> physics;
  engine::Ref<WheelSuspension> wheels;
  engine::Ref<ParametricTorqueCurve> curve;
  engine::Ref<ScriptedCarInput> input;  // null without withInput
};

inline constexpr Vector3 kTestCarBoxSize{1.8f, 0.9f, 4.2f};
inline constexpr Vector3 kTestCarBoxCentre{0.0f, 0.55f, 0.0f};
inline constexpr float kTestCarHalfTrack = 0.78f;
inline constexpr float kTestCarHalfWheelbase = 1.30f;

TestCar BuildTestCar(engine::Scene& scene, const TestCarSettings& settings = {});

// A static box 2000 x 2 x 2000 m with its top at y = 0, tagged with a plain road surface.
engine::GameObject* BuildTestGround(engine::Scene& scene);

// A flat grid at y = 0 centred on the origin, side `size` (m) in cells of `cell` m; its
// triangles run clockwise seen from above, so their front faces up.
struct FlatGrid {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle
};
FlatGrid MakeFlatGrid(float size, float cell);

// A flat triangle-mesh square of side `size` (m) in cells of `cell` m, top at y = 0, tagged.
engine::GameObject* BuildMeshGround(engine::Scene& scene, float size = 400.0f, float cell = 2.0f);

// The plain road: grip (1, 0.7, 0.01), off-track weight 1.
SurfaceAsset TestRoadSurface();

}  // namespace game
