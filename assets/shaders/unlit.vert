// No lighting: MainTex x Color (x the vertex colour with VERTEX_COLOR).
#include "common.glsl"

uniform vec4 MainTex_ST;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = cs_TransformUv(cs_TexCoord0, MainTex_ST);
#ifdef VERTEX_COLOR
  vColor = cs_Color;
#else
  vColor = vec4(1.0);
#endif
  gl_Position = cs_MatrixMVP * vec4(cs_Position, 1.0);
}
