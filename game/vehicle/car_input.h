#pragma once
// What a car reads from whoever drives it, once per physics step.
#include "engine/core/component.h"

namespace game {

class VehiclePhysics;

// The seven driving controls. A player's source reports the handbrake button as 0 or 1.
struct CarControls {
  float steering = 0.0f;   // -1 (left) .. 1 (right)
  float throttle = 0.0f;   // 0..1
  float brake = 0.0f;      // 0..1
  float clutch = 0.0f;     // 0..1
  float handbrake = 0.0f;  // 0..1
  bool shiftUp = false;
  bool shiftDown = false;
};

// A driver of a car: the player's input or a computer driver.
class CarInputSource : public engine::Component {
 public:
  virtual CarControls ReadCarControls() const = 0;
  // Called by the car during its physics step, for sources that follow the car.
  virtual void OnCarStep(VehiclePhysics& /*car*/) {}
};

// A source whose controls are set by code (tests, the test drive, replays).
class ScriptedCarInput : public CarInputSource {
  CS_COMPONENT(ScriptedCarInput)

 public:
  CarControls controls;
  int carSteps = 0;  // OnCarStep calls seen

  CarControls ReadCarControls() const override { return controls; }
  void OnCarStep(VehiclePhysics&) override { ++carSteps; }
};

}  // namespace game
