/*
 * Compares number formatting with exact expected strings, from fixed decimals and padded integers
 * to two-digit hexadecimal and the shortest form.
 */
#include "game/core/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatNumber, PatternsTable) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  // Values that round to zero lose their minus sign, as -0.04 does. Zeros set a minimum width, so
  // 123 under "00" stays whole. X2 clamps to one byte: 300 gives FF and -3 gives 00.
  const Case cases[] = {
      {75.36, "0.0", "75.4"},     {2.0, "0.0", "2.0"},      {0.125, "0.00", "0.12"},  // exact tie: to even
      {0.375, "0.00", "0.38"},    {-0.04, "0.0", "0.0"},    {1234567.5, "0.00", "1234567.50"},
      {5, "00", "05"},            {123, "00", "123"},       {2.5, "00", "02"},
      {5, "000", "005"},          {0, "X2", "00"},          {255, "X2", "FF"},
      {171, "X2", "AB"},          {300, "X2", "FF"},        {-3, "X2", "00"},
      {0.5, "", "0.5"},           {-0.0, "", "0"},          {7, "#,##", "7"},  // unknown: shortest form
  };
  for (const Case& c : cases) EXPECT_EQ(game::FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  EXPECT_EQ(game::FormatNumber(0.1f, ""), "0.1");  // a float's own shortest form
  EXPECT_EQ(game::FormatNumber(42, ""), "42");
}

}  // namespace
