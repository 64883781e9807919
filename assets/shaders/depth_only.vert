// Replacement shader for shadow-map cameras: depth, and white where an object covers.
#include "common.glsl"

void main() {
  gl_Position = cs_MatrixMVP * vec4(cs_Position, 1.0);
}
