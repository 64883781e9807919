#pragma once
// CarColours: a car's four paint colours, colour 1 to colour 4.
#include <array>

#include "engine/math/types.h"

namespace game {

struct CarColours {
  std::array<engine::Color, 4> colours{engine::Color::Black(), engine::Color::Black(), engine::Color::Black(),
                                       engine::Color::Black()};

  CarColours() = default;  // four opaque black colours
  CarColours(engine::Color c1, engine::Color c2, engine::Color c3, engine::Color c4) : colours{c1, c2, c3, c4} {}

  engine::Color& operator[](int i) { return colours[static_cast<std::size_t>(i)]; }
  const engine::Color& operator[](int i) const { return colours[static_cast<std::size_t>(i)]; }
  friend bool operator==(const CarColours&, const CarColours&) = default;
};

}  // namespace game
