/*
 * Translates between the key, axis and button enums and their text names. Each enum has an array
 * whose index is the enum value, so a name is read by index and a value found by a linear search
 * that ignores case. Both directions share the same arrays, so they cannot drift apart.
 */
#include "engine/input/keys.h"

#include <array>

namespace engine {
namespace {

// Entries must keep the order of Key: "a" sits at index 1 because Key::A is 1. A key added to the
// enum needs its name at the same place, or the names after it shift. Too few entries still
// compile and leave empty names at the end.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "escape", "return", "space", "tab", "backspace", "delete", "insert", "home", "end", "page up", "page down",
    "up", "down", "left", "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "left super", "right super",
    "caps lock", "print screen", "scroll lock", "pause", "menu",
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4",
    "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9",
    "keypad enter", "keypad +", "keypad -", "keypad *", "keypad /", "keypad .",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
};

constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// "a" and "b" are key names as well, so the caller must know which kind of control it is looking
// up.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"};

// Folds ASCII letters only and does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

template <class E, std::size_t N>
std::optional<E> FindName(const std::array<std::string_view, N>& names, std::string_view name, std::size_t first) {
  // Without this an empty name would match any empty entry in the array.
  if (name.empty()) return std::nullopt;
  for (std::size_t i = first; i < N; ++i)
    if (EqualsIgnoreCase(names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::size_t i) {
  // Out-of-range values, Count among them, give an empty view.
  return i < N ? names[i] : std::string_view();
}

}  // namespace

std::string_view KeyName(Key key) { return NameAt(kKeyNames, static_cast<std::size_t>(key)); }

std::optional<Key> KeyFromName(std::string_view name) {
  // An alias in one direction only: KeyName(Key::Return) gives "return".
  if (EqualsIgnoreCase(name, "enter")) return Key::Return;
  // Starts at 1 so that the search never yields Key::Unknown; the other two enums have a real
  // control at 0.
  return FindName<Key>(kKeyNames, name, 1);
}

std::string_view GamepadAxisName(GamepadAxis axis) { return NameAt(kAxisNames, static_cast<std::size_t>(axis)); }

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return FindName<GamepadAxis>(kAxisNames, name, 0);
}

std::string_view GamepadButtonName(GamepadButton button) {
  return NameAt(kButtonNames, static_cast<std::size_t>(button));
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return FindName<GamepadButton>(kButtonNames, name, 0);
}

}  // namespace engine
