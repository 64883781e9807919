// The sky dome: a large sphere around the camera, drawn behind everything.
#include "common.glsl"

out vec3 vDir;

void main() {
  vDir = cs_Position;
  vec4 world = vec4(cs_CameraPosition.xyz + cs_Position, 1.0);
  vec4 clip = cs_MatrixVP * world;
  gl_Position = clip.xyww;  // on the far plane
}
