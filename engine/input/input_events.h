#pragma once
// The events Input is fed with: by the platform from SDL, or by tests directly.
// Positions are in pixels with the origin at the bottom-left of the window, y up.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/input/keys.h"
#include "engine/math/types.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;  // a second down of a held key (auto-repeat) changes nothing
};
struct MouseMoveEvent {
  Vector2 position{0.0f};  // pixels, y up
};
struct MouseButtonEvent {
  int button = 0;  // 0 left, 1 right, 2 middle
  bool down = true;
};
struct MouseWheelEvent {
  Vector2 delta{0.0f};  // lines; y up (away from the player) positive
};
struct TouchEvent {
  std::int64_t id = 0;  // the device's finger id; Input gives each finger a small fingerId
  TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Cancelled
  Vector2 position{0.0f};  // pixels, y up
};
struct TextEvent {
  std::string text;  // UTF-8 typed text; invalid bytes and control characters are dropped
};
struct TiltEvent {
  Vector3 acceleration{0.0f};  // in g, from a sensor; a device lying flat reads (0, 0, -1)
};
struct GamepadConnectedEvent {
  std::int64_t device = 0;  // any id that stays fixed while the controller is connected
  std::string name;
};
struct GamepadDisconnectedEvent {
  std::int64_t device = 0;
};
struct GamepadAxisEvent {
  std::int64_t device = 0;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0.0f;  // raw, before the dead zone: sticks -1..1, triggers 0..1
};
struct GamepadButtonEvent {
  std::int64_t device = 0;
  GamepadButton button = GamepadButton::A;
  bool down = true;
};

using InputEvent = std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, MouseWheelEvent, TouchEvent, TextEvent,
                                TiltEvent, GamepadConnectedEvent, GamepadDisconnectedEvent, GamepadAxisEvent,
                                GamepadButtonEvent>;

}  // namespace engine
