#include "common.glsl"

uniform sampler2D MainTex;
uniform vec4 Color;

in vec2 vUv;
in vec4 vColor;

out vec4 cs_FragColor;

void main() {
  cs_FragColor = texture(MainTex, vUv) * Color * vColor;
}
