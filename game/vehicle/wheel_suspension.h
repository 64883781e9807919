#pragma once
// WheelSuspension: the car's four ray-cast ground contacts. It turns compression into
// spring forces on the body, steers the front pivots, measures each contact's motion
// and places the visible wheels; the car core reads its per-wheel state.
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/vehicle/skid_mark_layer.h"
#include "game/vehicle/surface_properties.h"

namespace engine {
class Collider;
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace game {

class VehiclePhysics;

enum WheelIndex { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };
inline constexpr int kWheelCount = 4;

template <class T>
using PerWheel = std::array<T, kWheelCount>;

// The nearest ground under a wheel, from its last cast.
struct WheelHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  engine::Ref<engine::Collider> collider;
};

class WheelSuspension : public engine::Component {
  CS_COMPONENT(WheelSuspension)

 public:
  // --- Settings ---
  engine::Ref<engine::RigidBody> body;
  engine::Ref<VehiclePhysics> core;
  float frontWheelRadius = 0.32f;  // m
  float rearWheelRadius = 0.32f;
  float wheelMass = 20.0f;  // kg, one wheel
  float frontTyreWidth = 0.2f;  // m, also the skid-mark width
  float rearTyreWidth = 0.2f;
  engine::Ref<engine::GameObject> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  float restLength = 0.305f;      // m, spring relaxed
  float travel = 0.16f;           // m either side of restLength
  float rideHeightOffset = 0.0f;  // m, taken off every static length
  float springStiffness = 30000.0f;  // N at full compression
  float damperRate = 3000.0f;        // N per m/s of compression speed
  float maxSteerAngle = 30.0f;       // degrees
  float steeringWheelRatio = 10.0f;  // steering-wheel degrees per steer degree
  engine::Ref<engine::GameObject> steeringWheel;
  engine::Ref<SkidMarkLayer> skidMarks;  // none: no marks are laid

  // --- Derived at set-up or by the step ---
  float minLength = 0.0f, maxLength = 0.0f;
  Vector3 frontAxleCentreLocal{0.0f}, rearAxleCentreLocal{0.0f};  // body space
  Vector3 frontAxleCentre{0.0f}, rearAxleCentre{0.0f};            // world, refreshed each step
  float wheelbase = 0.0f, frontTrack = 0.0f, rearTrack = 0.0f, trackWidth = 0.0f;
  float wheelInertia = 0.0f;   // kg m^2, one rear wheel
  float minTurnRadius = 0.0f;  // m
  float steerAngle = 0.0f;     // degrees; written by the core before each step
  float offTrackSum = 0.0f;

  // --- Per wheel (0 front left, 1 front right, 2 rear left, 3 rear right) ---
  PerWheel<engine::Ref<engine::GameObject>> pivots, wheels;
  PerWheel<float> radius{}, staticLength{}, length{}, prevLength{}, compressionSpeed{};
  PerWheel<float> springForce{}, upAlignment{};
  PerWheel<bool> grounded{};
  PerWheel<WheelHit> hit{};
  PerWheel<SurfaceAsset> surface{};
  PerWheel<Vector3> prevPosition{}, velocity{}, localVelocity{};
  PerWheel<float> contactSpeed{}, slipAngle{}, rollingSpeed{}, spinRates{}, spinAngle{};
  PerWheel<Vector2> slipBlend{};
  PerWheel<float> skidIntensity{}, markTint{};
  PerWheel<int> lastMarkIndex{-1, -1, -1, -1};

  // --- What the slip pass hands to the tyre and surface sounds ---
  PerWheel<Vector2> soundPairs{};  // (|sin slip angle|, skid intensity before the step)
  Vector2 slipSum{0.0f};           // sum of slipBlend * clamp01(1 - 2 * markTint)
  Vector2 surfaceSoundLoads{0.0f};  // the two surface sound levels summed, * 0.25

  bool isSetUp() const { return setUp_; }

  void SetUpWheels();  // without a body or four wheels under pivots it stays inert (logged)
  void StepSuspension(float dt);
  void UpdateWheelSlip(float dt, const PerWheel<float>& spinRatesIn, const PerWheel<float>& skidAmounts,
                       const PerWheel<float>& markWidths);

  void RemapRefs(engine::RefRemapper& r) override;

  // --- The pure rules, shared with the tests ---
  // Front (left, right) wheel angles in degrees for a steer angle in degrees.
  static Vector2 AckermannAngles(float steerDegrees, float trackWidth, float wheelbase);
  // Degrees; fades with the square of the contact speed below 1 m/s.
  static float ContactSlipAngle(const Vector3& localVelocity, float contactSpeed);

  // One wheel's spring for one step, from its ray (hitDistance < 0: a miss).
  struct SpringInput {
    float hitDistance = -1.0f;
    float upSpeed = 0.0f;  // body velocity along the pivot's up axis
    float mass = 0.0f;
    float dt = 0.02f;
  };
  struct SpringState {
    float length = 0.0f, prevLength = 0.0f, compressionSpeed = 0.0f, springForce = 0.0f;
    bool grounded = false;
  };
  void SpringStep(int wheel, const SpringInput& in, SpringState& s) const;

 private:
  struct TagCache {
    engine::Ref<engine::Collider> collider;
    engine::Ref<SurfaceTag> tag;
  };
  const SurfaceAsset& SurfaceOf(int wheel, const engine::Ref<engine::Collider>& collider);

  PerWheel<TagCache> tagCache_{};
  bool setUp_ = false;
  engine::PhysicsWorld* world_ = nullptr;  // servers outlive every component
};

}  // namespace game
