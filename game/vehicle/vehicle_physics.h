#pragma once
// VehiclePhysics: drives one car. Each physics step it reads the driver, runs the
// automatic gearbox, the engine and clutch, the tyre forces with their friction limit
// and the yaw control, and applies the result to the car's rigid body.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "engine/math/types.h"
#include "game/vehicle/car_input.h"
#include "game/vehicle/torque_curve.h"
#include "game/vehicle/wheel_suspension.h"

namespace engine {
class RigidBody;
}

namespace game {

using engine::Quaternion;

enum class RevLimiterKind { None = 0, ThrottleLimit = 1, FuelCut = 2, Reserved = 3 };

inline constexpr float kRpmPerRadPerSecond = 9.549296f;  // 60 / 2 pi
inline constexpr float kDegreesPerRadian = 57.29578f;
inline constexpr int kNeutralGear = 1;

// The body's state as the step reads it at its start.
struct CarBodySample {
  Vector3 velocity{0.0f};         // world, of the centre of mass
  Vector3 angularVelocity{0.0f};  // world
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 0.0f;
};

// Values that live for one step and pass between its stages, in the order they are made.
struct VehicleStepContext {
  float mass = 0.0f;
  Vector3 angularVelocity{0.0f};  // as read at the start of the step
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float lowSpeedFade = 0.0f;
  // Gearbox.
  float shiftFriction = 1.0f;
  float shiftClutchRamp = 0.0f;
  float brake = 0.0f;     // effective brake pedal
  float holdTerm = 0.0f;  // 1 while holdBrake
  // Tyres, first half.
  float fl = 0.0f, rl = 0.0f, tl = 0.0f;  // axle loads, N
  float fm = 0.0f, rm = 0.0f;             // axle mass shares, kg
  PerWheel<Vector2> peakGrip{}, slidingGrip{};  // (lateral, longitudinal)
  Vector3 frontAxleVelocity{0.0f};  // local
  float frontAxleAngle = 0.0f;      // degrees
  Vector3 steeredVelocity{0.0f};    // local velocity turned by the steer angle
  Vector2 brakeForce{0.0f};         // front, rear, N
  Vector3 centreForce{0.0f};        // drag and downforce, world, at the centre of mass
  // Engine.
  float engineTorque = 0.0f;       // T
  float frictionTorque = 0.0f;     // F
  float transmittedTorque = 0.0f;  // Tt, engine side
  // Tyres, second half.
  float rearLongitudinal = 0.0f;
  PerWheel<Vector2> wheelForce{};
  PerWheel<bool> wheelSliding{};
  // Yaw.
  float newYawRate = 0.0f;  // rad/s about world up
};

class VehiclePhysics : public engine::Component {
  CS_COMPONENT(VehiclePhysics)

 public:
  // --- Configuration (the defaults drive; a car set-up replaces them) ---
  Vector2 dragCoefficients{71.1f, 23.7f};         // N per m/s, sideways and straight
  Vector2 downforceCoefficients{77.42f, 232.26f};  // N per m/s
  float engineInertia = 0.5f;                     // kg m^2
  Vector2 engineFriction{0.5f, 0.0f};             // per rad/s and constant, times inertia
  Vector2 rpmRange{1000.0f, 9000.0f};             // idle and maximum rpm
  RevLimiterKind limiterKind = RevLimiterKind::None;
  float limiterRpm = 8400.0f;
  float limiterBrakeTorque = 0.0f;  // N m
  engine::AnimationCurve limiterBounceCurve = DefaultBounceCurve();
  Vector2 limiterBounce{1.0f, 10.0f};  // time scale, amplitude in rpm
  float finalDriveRatio = 3.85f;
  // 0 reverse, 1 neutral (always 0), 2.. first upward.
  std::vector<float> gearRatios{-3.677f, 0.0f, 4.055f, 2.396f, 1.582f, 1.192f, 1.0f, 0.872f};
  float clutchCapacity = 600.0f;  // N m
  float antiStallBand = 200.0f;   // rpm above idle; rad/s after start
  bool automaticGearbox = true;
  Vector2 shiftRpm{1500.0f, 8000.0f};          // downshift hysteresis, upshift rpm
  Vector2 shiftDurationRange{0.7f, 0.9f};      // s
  float clutchRampFraction = 0.2f;
  float frontBrakeTorque = 4500.0f;  // N m per axle
  float rearBrakeTorque = 4500.0f;
  int requestedGear = -1;  // a gear an outside caller wants; -1 none; never reset here
  bool tractionControl = true;
  Vector2 frontGrip{1.0f, 1.0f};  // longitudinal, lateral multipliers
  Vector2 rearGrip{1.0f, 1.0f};
  float frontEllipseExponent = 2.0f;
  float rearEllipseExponent = 2.0f;
  Vector2 lateralFrictionByGrip{1.0f, 0.7f};  // gripping, sliding
  float driftPivotRadius = 0.5f;              // m
  Vector3 yawGain{0.15f, 2.5f, 0.02f};
  Vector3 driftYawGain{0.0f, 0.5f, 10.0f};
  float driftSlipFade = 5.0f;
  float auxiliaryValue = 22.0f;  // for race play; not read here
  std::uint64_t randomSeed = 1;  // of the shift-duration draws

  // --- Partners ---
  engine::Ref<engine::RigidBody> body;
  engine::Ref<WheelSuspension> wheels;
  engine::Ref<TorqueCurve> torqueCurve;
  engine::Ref<CarInputSource> playerInput;
  engine::Ref<CarInputSource> aiDriver;

  // --- Derived at start ---
  Vector2 engineSpeedRange{0.0f};  // rad/s
  float limiterSpeed = 0.0f;       // rad/s
  Vector2 shiftSpeed{0.0f};        // rad/s: hysteresis, upshift
  Vector2 maxBrakeForce{0.0f};     // N: front, rear
  float vehicleInertiaAtWheel = 0.0f;

  // --- Run-time state ---
  float time = 0.0f, dt = 0.02f;
  Vector3 worldVelocity{0.0f}, localVelocity{0.0f};
  float speedSquared = 0.0f, speed = 0.0f, signedSpeed = 0.0f, planarSpeed = 0.0f;
  float slipAngle = 0.0f;  // degrees; positive when the car moves toward its left
  Vector2 slipSinCos{0.0f}, slipSinCosSquared{0.0f};
  float frontSlipAngle = 0.0f;
  Vector3 bodyForward{0.0f, 0.0f, 1.0f}, bodyRight{1.0f, 0.0f, 0.0f};
  Vector3 axleLoad{0.0f};  // front, rear, total, N
  Vector3 frontAxlePrevious{0.0f}, rearAxlePrevious{0.0f};
  float throttleInput = 0.0f, brakeInput = 0.0f, clutchInput = 0.0f, steerInput = 0.0f,
        handbrakeInput = 0.0f;
  bool shiftUpRequest = false, shiftDownRequest = false;
  float throttle = 0.0f, clutch = 0.0f, clutchDisengage = 0.0f, clutchEngage = 1.0f, steer = 0.0f;
  bool holdBrake = false;
  int gear = kNeutralGear;
  float totalRatio = 0.0f, inverseTotalRatio = 0.0f, reflectedInertia = 0.0f;
  int shiftPhase = 0;
  float shiftProgress = -1.0f;
  Vector3 shiftTiming{0.0f};  // start, end, duration
  std::array<int, 2> shiftGears{0, 0};  // from, to
  Vector2 shiftRatio{0.0f};   // target total ratio and its inverse
  float lastShiftTime = 0.0f;
  float engineSpeed = 0.0f;  // rad/s
  float engineRpm = 0.0f;    // as shown
  float wheelRpm = 0.0f;
  Vector2 throttleLimits{0.0f};
  float drivenWheelSpeed = 0.0f, roadWheelSpeed = 0.0f, wheelSpinExcess = 0.0f, rearForceUse = 0.0f;
  Vector2 frontForceDemand{0.0f}, rearForceDemand{0.0f}, frontForce{0.0f}, rearForce{0.0f};
  bool frontGripping = true, rearGripping = true;
  float driftAmount = 0.0f, turnRadius = 0.0f;
  Vector3 frontWorldForce{0.0f}, rearWorldForce{0.0f};
  float pivotZ = 0.0f, pivotX = 0.0f;
  PerWheel<float> skidAmounts{};  // handed to the wheels' slip pass this step

  engine::Random random{1};

  // --- Life cycle ---
  void Start() override { InitialiseVehicle(); }
  void FixedUpdate() override { StepVehicle(); }
  // Switches the component off when the body, wheels or torque curve is missing.
  void InitialiseVehicle();
  // The start-up conversions (rpm to rad/s, brake forces, inertia), for a body of this mass.
  void DeriveSettings(float mass);
  void StepVehicle();
  void RemapRefs(engine::RefRemapper& r) override;

  // --- Operations ---
  float PeakTorque() const;  // N m at the curve's peak-torque point; 0 without a curve
  void RequestGear(int target);
  void SmoothInputs();
  float ApproachScaled(float target, float current, float rate) const;
  float SmoothTowards(float target, float current) const;
  // Shifts the car so that this step's yaw turns it about local (pivotX, 0, pivotZ).
  void PivotCorrection(float angle, float pivotZ, float pivotX);
  std::array<Vector3, 7> GetAxlePoints() const;
  void AddWorldForce(const Vector3& force);
  void AddWorldForceAt(const Vector3& force, const Vector3& worldPoint);

  // --- The stages of a step, in order (public for the tests) ---
  void Kinematics(const CarBodySample& sample, float physicsTime, float stepLength, VehicleStepContext& ctx);
  void GearboxAndInputs(VehicleStepContext& ctx);  // after SmoothInputs
  void AutomaticDecisions(VehicleStepContext& ctx);
  void ShiftProgress(VehicleStepContext& ctx);
  void ClutchTarget(VehicleStepContext& ctx);
  void LoadsBrakesAndSteering(VehicleStepContext& ctx);  // after the suspension step
  void EngineAndClutch(VehicleStepContext& ctx);
  void TyreForces(VehicleStepContext& ctx);
  void YawControl(VehicleStepContext& ctx);
  // The skid amounts and spin rates the wheels' slip pass is given.
  PerWheel<float> SkidAmounts(const VehicleStepContext& ctx) const;
  PerWheel<float> WheelSpinRates() const;

  // The world offset PivotCorrection takes off the position (local offset turned by rotation).
  // The drift yaw boost's fade for a slip angle in degrees: full up to 36, none from 45 (defaults).
  float DriftFade(float slipDegrees) const;
  static Vector3 PivotOffset(float angle, float pivotZ, float pivotX, const Quaternion& rotation);
  // Angle of a local velocity from the forward axis toward the right, radians in (-pi, pi].
  static float HeadingAngle(const Vector3& v);
  // One wheel's friction limit: its force and whether it slides.
  static Vector2 FrictionLimit(const Vector2& demand, const Vector2& peak, const Vector2& sliding, float load,
                               float exponent, bool& slides);
  static float Fold(float degrees);  // angles past 90 (driving backwards) fold back
  static engine::AnimationCurve DefaultBounceCurve();

 private:
  float GearRatio(int index) const;  // 0 outside the table
  int GearCount() const { return static_cast<int>(gearRatios.size()); }
  bool initialised_ = false;
};

}  // namespace game
