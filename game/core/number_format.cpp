/*
 * Turns numbers into text with the standard character conversions, which ignore the locale. The
 * public overloads share one template that tries the fixed-decimal, zero-padded and hex patterns
 * in turn and otherwise writes the shortest form.
 */
#include "game/core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

template <class T>
std::string Shortest(T value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Count of '0' after the point when pattern is "0.0…0", else -1.
int FixedDecimals(std::string_view pattern) {
  // At least one zero must follow the point: "0.00" gives 2, while "0." is not a fixed pattern.
  if (pattern.size() < 3 || pattern.substr(0, 2) != "0.") return -1;
  const auto rest = pattern.substr(2);
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c == '0'; })) return -1;
  return static_cast<int>(rest.size());
}

bool IsZeroPad(std::string_view pattern) {
  return !pattern.empty() && std::all_of(pattern.begin(), pattern.end(), [](char c) { return c == '0'; });
}

template <class T>
std::string Format(T value, std::string_view pattern) {
  const double v = static_cast<double>(value);
  // Infinity and NaN have no digits to pad and no integer to cast to, so they bypass the patterns.
  if (!std::isfinite(v)) return Shortest(value);
  if (const int decimals = FixedDecimals(pattern); decimals >= 0) {
    // The largest double has 309 whole digits; with sign and point this leaves room for 89
    // decimals.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // -0.04 by "0.0" rounds to "-0.0"; a text of zeros alone loses its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
  }
  if (IsZeroPad(pattern)) {
    const double whole = std::nearbyint(v);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, whole == 0 ? 0.0 : whole, std::chars_format::fixed, 0);
    std::string digits(buffer, result.ptr);
    const bool negative = digits.front() == '-';
    if (negative) digits.erase(0, 1);
    // The sign is set aside first and does not count towards the width: -7 by "000" becomes
    // "-007".
    if (digits.size() < pattern.size()) digits.insert(0, pattern.size() - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }
  if (pattern == "X2") {
    // Clamping before the cast keeps the value at two digits: 300 gives FF and 10 gives 0A.
    const int byte = static_cast<int>(std::clamp(std::nearbyint(v), 0.0, 255.0));
    char buffer[3];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(byte));
    return buffer;
  }
  return Shortest(value);
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) { return Format(value, pattern); }
std::string FormatNumber(float value, std::string_view pattern) { return Format(value, pattern); }
std::string FormatNumber(int value, std::string_view pattern) { return Format(value, pattern); }

}  // namespace game
