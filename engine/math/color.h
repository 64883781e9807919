#pragma once
// Colour conversions: bytes, HSV and sRGB gamma. Lerps of colours live in mathf.h.
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

// Hue, saturation and value, each in [0, 1] (hue in [0, 1)).
struct ColorHSV {
  float h = 0.0f, s = 0.0f, v = 0.0f;
};

std::uint8_t ToByte(float channel);  // clamp01, x255, round half to even; NaN gives 0
Color32 ToColor32(const Color& c);   // ToByte per channel
Color ToColor(const Color32& c);     // byte / 255

ColorHSV RGBToHSV(const Color& c);                // alpha ignored; grey gives hue 0, black saturation 0
Color HSVToRGB(float h, float s, float v);        // alpha 1; h wraps into [0, 1), s clamped to [0, 1]
inline Color HSVToRGB(const ColorHSV& hsv) { return HSVToRGB(hsv.h, hsv.s, hsv.v); }

float GammaToLinear(float channel);  // sRGB decode of one channel
float LinearToGamma(float channel);  // sRGB encode of one channel
Color GammaToLinear(const Color& c);  // alpha unchanged
Color LinearToGamma(const Color& c);  // alpha unchanged

}  // namespace engine
