/*
 * Converts colours between float and byte channels, RGB and HSV, and gamma-encoded and linear
 * values. The per-channel functions hold the arithmetic, and the colour overloads apply them to r,
 * g and b, touching alpha only in the byte conversions. Ranges are handled unevenly: ToByte clamps
 * its input, while the other conversions let a brightness above 1 through.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

std::uint8_t ToByte(float channel) {
  // The clamp must come before the cast, since casting a float outside the byte range is
  // undefined. 0.5 becomes 127.5, which rounds to the even 128.
  return static_cast<std::uint8_t>(Round(Clamp01(channel) * 255.0f));
}

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(const Color32& c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

ColorHSV RGBToHSV(const Color& c) {
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  const float delta = hi - lo;
  ColorHSV out;
  out.v = hi;
  out.s = hi > 0.0f ? delta / hi : 0.0f;
  if (!(delta > 0.0f)) return out;  // grey: hue 0
  float h;
  if (hi == c.r) {
    h = (c.g - c.b) / delta;
    // Reds leaning to magenta come out negative: (1, 0, 0.5) gives -0.5, which becomes 5.5 and
    // ends as hue 5.5 / 6 = 0.917.
    if (h < 0.0f) h += 6.0f;
  } else if (hi == c.g) {
    h = 2.0f + (c.b - c.r) / delta;
  } else {
    h = 4.0f + (c.r - c.g) / delta;
  }
  out.h = Repeat(h / 6.0f, 1.0f);
  return out;
}

Color HSVToRGB(float h, float s, float v) {
  const float sector = Repeat(h, 1.0f) * 6.0f;
  const float sat = Clamp01(s);
  int i = static_cast<int>(std::floor(sector));
  float f = sector - static_cast<float>(i);
  if (i > 5) {  // cannot happen for a hue below 1, kept for safety
    i = 0;
    f = 0.0f;
  }
  // p is the lowest channel, q falls and t rises across the sector. Hue 0.25 with s = v = 1 gives
  // sector 1.5, so i = 1, f = 0.5 and the colour (0.5, 1, 0).
  const float p = v * (1.0f - sat);
  const float q = v * (1.0f - sat * f);
  const float t = v * (1.0f - sat * (1.0f - f));
  switch (i) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

float GammaToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToGamma(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color GammaToLinear(const Color& c) {
  return {GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a};
}

Color LinearToGamma(const Color& c) {
  return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a};
}

}  // namespace engine
