#pragma once
// The engine's own names for keys, mouse buttons and game-controller controls.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keys by their place on the keyboard (a US layout names them), not by the character they type.
enum class Key : std::uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Return, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper,
  CapsLock, PrintScreen, ScrollLock, Pause, Menu,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period, Slash,
  Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Lower-case names used by the input table: "a", "0", "f1", "escape", "return", "keypad enter", "left shift".
std::string_view KeyName(Key key);              // "" for Unknown and out-of-range values
std::optional<Key> KeyFromName(std::string_view name);  // case-insensitive; nullopt when unknown

// 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
inline constexpr int kMouseButtonCount = 5;

// Game-controller axes; sticks rest at 0 and run -1..1 (y down positive), triggers run 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Game-controller buttons, A at the bottom of the face buttons.
enum class GamepadButton : std::uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
  Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// SDL's controller names: "leftx", "righttrigger", "a", "dpup", "leftshoulder", ...
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

}  // namespace engine
