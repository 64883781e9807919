/*
 * Pins how float colours turn into byte colours, HSV and gamma space, and back. Each conversion is
 * first checked against a table of hand-worked values, then most are run there and back, since a
 * round trip alone would pass if both directions shared the same mistake. The tests share no
 * state, so they can run in any order.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/math_expect.h"

namespace engine {
namespace {

TEST(Color, ToByteClampsAndRoundsHalfToEven) {
  struct Case { float in; int out; };
  // NaN has to give 0 by an explicit rule, because casting a NaN float to an integer is undefined
  // in C++.
  const Case kCases[] = {{0.5f, 128},   // 127.5 goes to even
                         {1.2f, 255}, {-0.1f, 0}, {1.0f, 255}, {0.0f, 0},
                         {std::numeric_limits<float>::quiet_NaN(), 0},
                         {0.002f, 1}, {0.25f, 64}};  // 0.51 -> 1; 63.75 -> 64
  for (const Case& c : kCases) EXPECT_EQ(ToByte(c.in), c.out) << "in=" << c.in;
  EXPECT_EQ(ToColor32(Color(0.5f, 1.2f, -0.1f, 1.0f)), (Color32{128, 255, 0, 255}));
}

TEST(Color, BytesRoundTrip) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    const auto v = static_cast<std::uint8_t>(b);
    const Color32 c{v, v, v, v};
    EXPECT_EQ(ToColor32(ToColor(c)), c) << b;
  }
  ExpectColorNear(ToColor(Color32{255, 0, 51, 128}), Color(1.0f, 0.0f, 0.2f, 128.0f / 255.0f));
}

TEST(Color, RgbToHsvTable) {
  struct Case { Color in; float h, s, v; };
  // Hue is a fraction of a full turn, so green is 1/3. For (0.5, 0.25, 0.25), v is the maximum 0.5
  // and s is (0.5 - 0.25) / 0.5 = 0.5. Greys have no hue and report 0.
  const Case kCases[] = {{{1, 0, 0}, 0, 1, 1},           {{0, 1, 0}, 1.0f / 3, 1, 1},
                         {{0, 0, 1}, 2.0f / 3, 1, 1},    {{1, 0, 1}, 5.0f / 6, 1, 1},
                         {{1, 1, 0}, 1.0f / 6, 1, 1},    {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
                         {{0, 0, 0}, 0, 0, 0},           {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
                         {{1, 0, 1e-9f}, 0, 1, 1}};  // hue just under 1 rounds to 1 and wraps
  for (const Case& c : kCases) {
    const ColorHSV hsv = RGBToHSV(c.in);
    EXPECT_NEAR(hsv.h, c.h, 1e-6f) << c.in.r << "," << c.in.g << "," << c.in.b;
    EXPECT_NEAR(hsv.s, c.s, 1e-6f);
    EXPECT_NEAR(hsv.v, c.v, 1e-6f);
    // A hue a hair below 0 would pass the tolerance above, so the range is checked exactly.
    EXPECT_GE(hsv.h, 0.0f);
    EXPECT_LT(hsv.h, 1.0f);
  }
}

TEST(Color, HsvToRgbGivesOpaqueColours) {
  struct Case { float h, s, v; Color out; };
  // Saturation 2 acts as 1, and hue -0.5 wraps to 0.5, which is cyan.
  const Case kCases[] = {{0, 1, 1, {1, 0, 0, 1}},    {1, 1, 1, {1, 0, 0, 1}},  // hue wraps
                         {0.5f, 1, 1, {0, 1, 1, 1}}, {1.0f / 6, 1, 1, {1, 1, 0, 1}},
                         {0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f, 1}}, {0.3f, 0, 0.4f, {0.4f, 0.4f, 0.4f, 1}},
                         {0, 2, 1, {1, 0, 0, 1}},    {-0.5f, 1, 1, {0, 1, 1, 1}}};
  for (const Case& c : kCases) ExpectColorNear(HSVToRGB(c.h, c.s, c.v), c.out, 1e-6f);
  // Round trip over a grid of colours.
  for (int r = 0; r <= 4; ++r) {
    for (int g = 0; g <= 4; ++g) {
      for (int b = 0; b <= 4; ++b) {
        // Alpha 0.3 goes in but 1 is expected back, as HSV has no place for alpha.
        const Color c(r / 4.0f, g / 4.0f, b / 4.0f, 0.3f);
        ExpectColorNear(HSVToRGB(RGBToHSV(c)), Color(c.r, c.g, c.b, 1.0f), 1e-6f);
      }
    }
  }
}

TEST(Color, GammaCurvesInvertEachOther) {
  EXPECT_EQ(GammaToLinear(0.0f), 0.0f);
  EXPECT_NEAR(GammaToLinear(1.0f), 1.0f, 1e-6f);
  // A plain 2.2 power would give about 0.2176 here and fail.
  EXPECT_NEAR(GammaToLinear(0.5f), 0.2140411f, 1e-6f);
  EXPECT_NEAR(LinearToGamma(0.2140411f), 0.5f, 1e-6f);
  for (float x = 0.0f; x <= 1.0f; x += 0.05f) EXPECT_NEAR(LinearToGamma(GammaToLinear(x)), x, 2e-6f);
  const Color c = GammaToLinear(Color(0.5f, 0.0f, 1.0f, 0.25f));
  // Alpha is not on the curve and must come through unchanged.
  EXPECT_EQ(c.a, 0.25f);
}

}  // namespace
}  // namespace engine
