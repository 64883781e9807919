#include "common.glsl"

uniform vec4 Color;
uniform float GrainScale;     // features per metre
uniform float GrainStrength;  // 0 flat .. 1 strong

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;

out vec4 cs_FragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

void main() {
  vec2 p = vWorld.xz * GrainScale;
  float grain = Noise(p) * 0.5 + Noise(p * 4.1) * 0.3 + Noise(p * 17.3) * 0.2;
  vec3 base = Color.rgb * vColor.rgb * (1.0 + (grain - 0.5) * GrainStrength);
  // Distance haze toward the horizon colour keeps the far field from looking flat.
  float dist = length(cs_CameraPosition.xyz - vWorld);
  vec3 colour = base * cs_SunLight(normalize(vNormal));
  colour = mix(colour, vec3(0.72, 0.79, 0.86), clamp((dist - 150.0) / 600.0, 0.0, 0.6));
  cs_FragColor = vec4(colour, 1.0);
}
