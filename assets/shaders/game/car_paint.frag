#include "common.glsl"
#include "game/sky_colour.glsl"

uniform vec4 Color;
uniform float Gloss;  // 0 matt .. 1 mirror-like clear coat

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;

out vec4 cs_FragColor;

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(cs_CameraPosition.xyz - vWorld);
  vec3 base = Color.rgb * vColor.rgb;
  vec3 lit = base * cs_SunLight(n);
  vec3 h = normalize(cs_SunDirection.xyz + toEye);
  float highlight = pow(max(dot(n, h), 0.0), mix(16.0, 160.0, Gloss)) * Gloss;
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
  vec3 sky = SkyColour(reflect(-toEye, n));
  vec3 colour = mix(lit, sky, fresnel * (0.25 + 0.6 * Gloss)) + cs_SunColor.rgb * highlight;
  cs_FragColor = vec4(colour, 1.0);
}
