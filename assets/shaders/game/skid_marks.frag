#include "common.glsl"

uniform vec4 Color;

in vec4 vColor;
out vec4 cs_FragColor;

void main() {
  vec3 rubber = Color.rgb * (1.0 + 2.5 * vColor.g);  // a surface tint lightens the mark
  cs_FragColor = vec4(rubber * cs_SunLight(vec3(0.0, 1.0, 0.0)), vColor.a * Color.a);
}
