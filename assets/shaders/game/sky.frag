#include "common.glsl"
#include "game/sky_colour.glsl"

in vec3 vDir;
out vec4 cs_FragColor;

void main() { cs_FragColor = vec4(SkyColour(normalize(vDir)), 1.0); }
