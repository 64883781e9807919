#pragma once
// The test drive's driver: keyboard (arrows or WASD, space for the handbrake) and the first
// connected gamepad (left stick, triggers, south button) feed the car.
#include "game/vehicle/car_input.h"

namespace game {

class TestDriveInput : public CarInputSource {
  CS_COMPONENT(TestDriveInput)
 public:
  float keySteerRate = 3.0f;   // steering travel per second while a key is held (0..1 in 1/3 s)
  float keyReturnRate = 5.0f;  // back to centre per second once released

  CarControls ReadCarControls() const override { return controls_; }
  void Update() override;  // samples the devices once a frame

  const CarControls& controls() const { return controls_; }

 private:
  CarControls controls_;
  float keySteer_ = 0.0f;  // keyboard steering eases in, so a tap is not a full lock
};

}  // namespace game
