#include "common.glsl"

uniform sampler2D MainTex;
uniform vec4 Color;

in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

out vec4 cs_FragColor;

void main() {
  vec4 albedo = texture(MainTex, vUv) * Color * vColor;
#ifdef ALPHA_CUTOFF
  if (albedo.a < 0.5) discard;
#endif
  cs_FragColor = vec4(albedo.rgb * cs_SunLight(normalize(vNormal)), albedo.a);
}
