// Diffuse lighting from the sun and the ambient colour; MainTex x Color.
#include "common.glsl"

uniform vec4 MainTex_ST;

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = cs_ObjectToWorld * vec4(cs_Position, 1.0);
  vNormal = cs_ObjectToWorldNormal(cs_Normal);
  vUv = cs_TransformUv(cs_TexCoord0, MainTex_ST);
#ifdef VERTEX_COLOR
  vColor = cs_Color;
#else
  vColor = vec4(1.0);
#endif
  gl_Position = cs_MatrixVP * world;
}
