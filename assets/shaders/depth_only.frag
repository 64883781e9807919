#include "common.glsl"

out vec4 cs_FragColor;

void main() {
  cs_FragColor = vec4(1.0);
}
