// Skid marks: dark rubber whose opacity is the vertex alpha; green tints toward the surface.
#include "common.glsl"

out vec4 vColor;

void main() {
  vColor = cs_Color;
  gl_Position = cs_MatrixVP * (cs_ObjectToWorld * vec4(cs_Position, 1.0));
}
