// The sky's colour in a world direction: shared by the sky dome and reflections.
vec3 SkyColour(vec3 dir) {
  float up = clamp(dir.y, -1.0, 1.0);
  vec3 horizon = vec3(0.78, 0.85, 0.92);
  vec3 zenith = vec3(0.28, 0.48, 0.80);
  vec3 ground = vec3(0.32, 0.36, 0.30);
  vec3 sky = up >= 0.0 ? mix(horizon, zenith, pow(up, 0.6)) : mix(horizon, ground, pow(-up, 0.4));
  float sun = max(dot(normalize(dir), cs_SunDirection.xyz), 0.0);
  return sky + cs_SunColor.rgb * (pow(sun, 600.0) * 4.0 + pow(sun, 12.0) * 0.15);
}
