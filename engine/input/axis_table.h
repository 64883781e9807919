#pragma once
// Named inputs: the game names its axes and buttons in a table, and Input reads them by name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keys.h"

namespace engine {

// What the mouse gives an axis: movement or wheel, per frame, times the sensitivity.
enum class MouseAxis : std::uint8_t { None, X, Y, WheelX, WheelY };

// One entry of the table. Several entries may share a name; the one with the largest magnitude wins.
struct AxisBinding {
  std::string name;
  std::vector<Key> positiveKeys, negativeKeys;             // held: +1 / -1
  std::vector<int> mouseButtons;                           // held: +1
  std::vector<GamepadButton> positiveButtons, negativeButtons;
  std::vector<GamepadAxis> padAxes;                        // after the dead zone
  bool invert = false;                                     // negates pad axes (SDL's y runs down)
  MouseAxis mouse = MouseAxis::None;
  float sensitivity = 1.0f;                                // mouse: per pixel (movement) or per line (wheel)
  int pad = -1;                                            // controller slot; -1: whichever reads the most
};

// The table's JSON form:
//   {"axes": [{"name": "Horizontal", "positive": ["right", "d"], "negative": ["left", "a"],
//              "padAxis": "leftx", "padPositive": ["dpright"], "padNegative": ["dpleft"],
//              "invert": false, "mouse": "x", "sensitivity": 0.1, "mouseButtons": [0], "pad": -1}]}
// Every field but "name" is optional; "padAxis" takes a name or a list of names.
struct AxisTableResult {
  std::vector<AxisBinding> axes;
  std::string error;  // empty when the table was read
  bool ok() const { return error.empty(); }
};
AxisTableResult ParseAxisTable(std::string_view json);

}  // namespace engine
