// Ground surfaces (tarmac, kerbs, grass, gravel): vertex colour with a world-space grain.
#include "common.glsl"

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;

void main() {
  vec4 world = cs_ObjectToWorld * vec4(cs_Position, 1.0);
  vWorld = world.xyz;
  vNormal = cs_ObjectToWorldNormal(cs_Normal);
  vColor = cs_Color;
  gl_Position = cs_MatrixVP * world;
}
