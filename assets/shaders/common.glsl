// Shared by the game's shaders: vertex inputs, the renderer's built-in values and
// the lighting globals. The world is left-handed (x right, y up, z forward).
#ifdef CS_VERTEX
in vec3 cs_Position;
in vec3 cs_Normal;
in vec4 cs_Tangent;   // xyz tangent, w the bitangent sign
in vec4 cs_Color;     // white when the mesh has no colours
in vec2 cs_TexCoord0;
in vec2 cs_TexCoord1;
#endif

uniform mat4 cs_ObjectToWorld;
uniform mat4 cs_WorldToObject;
uniform mat4 cs_MatrixV;    // world to camera (GL camera space, looking down -z)
uniform mat4 cs_MatrixP;
uniform mat4 cs_MatrixVP;
uniform mat4 cs_MatrixMVP;
uniform vec4 cs_CameraPosition;  // world, w = 1
uniform vec4 cs_Time;            // game time, delta time, real time, frame count
uniform vec4 cs_ScreenSize;      // width, height, 1 / width, 1 / height of the target

uniform vec4 cs_SunDirection;  // world direction toward the sun, w = 0
uniform vec4 cs_SunColor;
uniform vec4 cs_AmbientColor;

vec3 cs_ObjectToWorldNormal(vec3 n) {
  return normalize(transpose(mat3(cs_WorldToObject)) * n);
}

vec2 cs_TransformUv(vec2 uv, vec4 scaleOffset) {
  return uv * scaleOffset.xy + scaleOffset.zw;
}

vec3 cs_SunLight(vec3 worldNormal) {
  float ndotl = max(dot(worldNormal, cs_SunDirection.xyz), 0.0);
  return cs_AmbientColor.rgb + cs_SunColor.rgb * ndotl;
}
