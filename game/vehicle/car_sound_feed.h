#pragma once
// CarSoundFeed: on the car, hands the wheels' slip and ground state to the tyre and surface
// sounds every physics step, after the car's own step; at set-up it turns the tyre
// CrossfadeSound into a WheelSkidSound that hears all four wheels.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class CrossfadeSound;
class VehiclePhysics;
class WheelSkidSound;
class WheelSuspension;

class CarSoundFeed : public engine::Component {
  CS_COMPONENT(CarSoundFeed)

 public:
  engine::Ref<WheelSuspension> wheels;  // none: the one on this object
  engine::Ref<VehiclePhysics> core;     // none: the one on this object
  engine::Ref<CrossfadeSound> tyreSound;  // replaced at start
  engine::Ref<CrossfadeSound> surfaceSoundA, surfaceSoundB;  // either may be absent
  engine::Ref<WheelSkidSound> skidSound;  // made from tyreSound at start

  int ExecutionOrder() const override { return 100; }  // after VehiclePhysics has stepped
  void Start() override;
  void FixedUpdate() override { Feed(); }
  void RemapRefs(engine::RefRemapper& r) override;

  void ReplaceTyreSound();  // nothing without a tyre sound
  void Feed();
};

}  // namespace game
