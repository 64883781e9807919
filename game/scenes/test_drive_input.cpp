/*
 * Turns keyboard and gamepad state into one CarControls value per frame, which the car then reads
 * through ReadCarControls. Keys are read first, connected pads are merged over them, and the
 * result is clamped before it is stored. Keyboard steering is the one value carried from frame to
 * frame.
 */
#include "game/scenes/test_drive_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace game {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

void TestDriveInput::Update() {
  const engine::Input* in = engine().GetSystem<engine::Input>();
  if (!in) return;
  const float dt = static_cast<float>(engine().time().unscaledDeltaTime());

  const bool left = in->GetKey(Key::Left) || in->GetKey(Key::A);
  const bool right = in->GetKey(Key::Right) || in->GetKey(Key::D);
  const float wanted = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  // The return rate also applies while steering against the current lock. With the defaults, going
  // from 1 to -1 takes 0.2 s to reach the centre, then about 0.33 s to full lock.
  const float rate = wanted == 0.0f || (keySteer_ != 0.0f && engine::Sign(wanted) != engine::Sign(keySteer_))
                         ? keyReturnRate
                         : keySteerRate;
  keySteer_ = engine::MoveTowards(keySteer_, wanted, rate * dt);

  float steer = keySteer_;
  float throttle = (in->GetKey(Key::Up) || in->GetKey(Key::W)) ? 1.0f : 0.0f;
  float brake = (in->GetKey(Key::Down) || in->GetKey(Key::S)) ? 1.0f : 0.0f;
  float handbrake = in->GetKey(Key::Space) ? 1.0f : 0.0f;
  bool shiftUp = in->GetKeyDown(Key::E);
  bool shiftDown = in->GetKeyDown(Key::Q);

  for (int slot = 0; slot < in->gamepadSlots(); ++slot) {
    if (!in->IsGamepadConnected(slot)) continue;
    const float stick = in->GetGamepadAxis(slot, GamepadAxis::LeftX);
    // The larger deflection wins, whatever its sign, so a resting stick does not cancel the keys:
    // 0.1 loses to a key steer of -0.5, while 0.8 replaces it.
    if (std::fabs(stick) > std::fabs(steer)) steer = stick;
    throttle = std::max(throttle, in->GetGamepadAxis(slot, GamepadAxis::RightTrigger));
    brake = std::max(brake, in->GetGamepadAxis(slot, GamepadAxis::LeftTrigger));
    if (in->GetGamepadButton(slot, GamepadButton::A)) handbrake = 1.0f;
    shiftUp = shiftUp || in->GetGamepadButtonDown(slot, GamepadButton::RightShoulder);
    shiftDown = shiftDown || in->GetGamepadButtonDown(slot, GamepadButton::LeftShoulder);
  }

  controls_.steering = engine::Clamp(steer, -1.0f, 1.0f);
  controls_.throttle = engine::Clamp01(throttle);
  controls_.brake = engine::Clamp01(brake);
  controls_.handbrake = handbrake;
  // A shift request lasts until the car has read it in a physics step.
  controls_.shiftUp = shiftUp;
  controls_.shiftDown = shiftDown;
}

}  // namespace game
