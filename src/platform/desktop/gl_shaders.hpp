// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace stv::gl {

// Lit solids: a colour with its pattern, the sunlight from `to_light`, an ambient floor, the shadow map
// when in use, and the sky's colour over distance when there is fog.
inline constexpr const char* kSolidVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
uniform mat4 light_matrix;
uniform vec3 scale;
out vec3 world_normal;
out vec3 world_position;
out vec3 from_corner;
out vec3 local_normal;
out vec4 light_position;
void main() {
  vec4 world = model * vec4(position, 1.0);
  world_normal = normal_matrix * normal;
  world_position = world.xyz;
  from_corner = (position + 0.5) * scale;  // metres from the solid's lowest corner, in its own axes
  local_normal = normal;
  light_position = light_matrix * world;
  gl_Position = view_projection * world;
}
)";

// Patterns: 0 plain, 1 grass, 2 asphalt, 3 dashes, 4 stripes, 5 windows (as draw_list.hpp's Pattern). The
// source is built once per PAINT (0 plain, 1 grass, 2 asphalt, 3 the painted ones) after kSolidVersion and
// its define: the software rasteriser runs every branch of a shader for every pixel, so each program holds
// only the work of its own patterns.
inline constexpr const char* kSolidVersion = "#version 330 core\n";
inline constexpr const char* kSolidFragment = R"(
in vec3 world_normal;
in vec3 world_position;
in vec3 from_corner;
in vec3 local_normal;
in vec4 light_position;
uniform vec4 color;
uniform vec4 accent;
uniform int pattern;
uniform float period;
uniform float share;
uniform vec3 to_light;
uniform vec3 eye;
uniform vec3 sky;
uniform float fog;
uniform bool shadows;
uniform sampler2DShadow shadow_map;
uniform sampler2D grain;
out vec4 frag;
float sunlit() {
  if (!shadows) return 1.0;
  vec3 p = light_position.xyz / light_position.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  return texture(shadow_map, vec3(p.xy, p.z - 0.002));
}
vec3 surface() {
#if PAINT == 1
  float blades = texture(grain, world_position.xz / 2.5).r, patches = texture(grain, world_position.xz / 37.0).g;
  return color.rgb * (0.72 + 0.45 * blades + 0.35 * (patches - 0.5));
#elif PAINT == 2
  float fine = texture(grain, world_position.xz / 1.3).b, worn = texture(grain, world_position.xz / 23.0).g;
  return color.rgb * (0.8 + 0.35 * fine + 0.3 * (worn - 0.5));
#elif PAINT == 3
  float along = fract(from_corner.z / period);
  if (pattern == 3) {
    if (along >= share) discard;
    return color.rgb;
  }
  if (pattern == 4) return along < share ? color.rgb : accent.rgb;
  if (abs(local_normal.y) < 0.5) {
    float across = abs(local_normal.x) > 0.5 ? from_corner.z : from_corner.x;
    vec2 cell = vec2(fract(across / 3.2), fract(from_corner.y / period));
    if (from_corner.y > period * 0.6 && cell.x > 0.25 && cell.x < 0.75 && cell.y > 0.3 && cell.y < 0.8)
      return accent.rgb;
  }
  return color.rgb;
#else
  return color.rgb;
#endif
}
void main() {
  vec3 n = normalize(world_normal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, to_light), 0.0) * sunlit();
  vec3 lit = surface() * (0.4 + 0.6 * diffuse);
  if (fog > 0.0) lit = mix(lit, sky, smoothstep(fog * 0.3, fog, distance(world_position, eye)));
  frag = vec4(lit, color.a);
}
)";

// Must place corners exactly as kSolidVertex computes `light_position`, with the same `model` and
// `light_matrix`, or the stored depths would not match those compared.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 light_matrix;
void main() { gl_Position = light_matrix * model * vec4(position, 1.0); }
)";

// Writes no colour; the depth comes from gl_Position alone.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Overlay quads in screen pixels, (0, 0) at the bottom left; textured ones take coverage from alpha.
inline constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform vec2 screen;
out vec2 texture_uv;
void main() {
  texture_uv = uv;
  gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 texture_uv;
uniform vec4 color;
uniform bool textured;
uniform int shape;  // 0 the quad, 1 the disc, 2 the diamond inside it (texture_uv spans 0..1)
uniform sampler2D glyphs;
out vec4 frag;
void main() {
  float coverage = textured ? texture(glyphs, texture_uv).a : 1.0;
  vec2 d = abs(texture_uv - 0.5) * 2.0;
  if (shape == 1 && dot(d, d) > 1.0) discard;
  if (shape == 2 && d.x + d.y > 1.0) discard;
  frag = vec4(color.rgb, color.a * coverage);
}
)";

}  // namespace stv::gl
