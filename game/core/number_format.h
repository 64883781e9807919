#pragma once
// Locale-free number formatting by the small pattern language the text table uses.
#include <string>
#include <string_view>

namespace game {

// Formats value by pattern; halves round to even everywhere.
//   ""             shortest decimal form that reads back the same, no padding
//   "0.0", "0.00"  fixed decimals, '.' as the point, no grouping
//   "00", "000"    whole number, zero-padded to the pattern's width
//   "X2"           two upper-case hex digits (clamped to 0..255)
// Any other pattern is written like "".
std::string FormatNumber(double value, std::string_view pattern);
std::string FormatNumber(float value, std::string_view pattern);
std::string FormatNumber(int value, std::string_view pattern);

}  // namespace game
