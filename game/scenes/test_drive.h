#pragma once
// The test drive: the test car on the test track with a chase camera and skid marks.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/content/test_track.h"
#include "game/vehicle/test_car.h"

namespace engine {
class Engine;
}

namespace game {

class ChaseCamera;
class SkidMarks;
class TestDriveInput;

inline constexpr int kTestDriveSceneIndex = 0;
inline constexpr const char* kTestDriveSceneName = "test_drive";

// What the builder made, for the scene's own controller and for tests.
class TestDrive : public engine::Component {
  CS_COMPONENT(TestDrive)
 public:
  static inline engine::Ref<TestDrive> current;

  TestCar car;
  engine::Ref<TestDriveInput> input;
  engine::Ref<ChaseCamera> chase;
  engine::Ref<engine::GameObject> cameraObject;  // carries the Camera (a child of the mount)
  engine::Ref<SkidMarks> skidMarks;
  std::shared_ptr<const TestTrack> track;

  void Awake() override { current = this; }
  void OnDestroy() override;
  void Update() override;  // Escape quits, R puts the car back at the start line

  // Puts the car on the start line at rest, the camera behind it.
  void ResetCar();

  void RemapRefs(engine::RefRemapper& r) override;
};

// Builds the scene into `scene`. Drawing parts are added only when the engine has a
// RenderSystem, so the same scene runs headless.
void BuildTestDriveScene(engine::Scene& scene);

// Registers every scene the game has, by build index and name.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace game
