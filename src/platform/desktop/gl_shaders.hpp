// GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace stv::gl {

// Lit solids: a colour, the sunlight from `to_light`, an ambient floor, and the shadow map when in use.
inline constexpr const char* kSolidVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
uniform mat4 light_matrix;
out vec3 world_normal;
out vec4 light_position;
void main() {
  vec4 world = model * vec4(position, 1.0);
  world_normal = normal_matrix * normal;
  light_position = light_matrix * world;
  gl_Position = view_projection * world;
}
)";

inline constexpr const char* kSolidFragment = R"(#version 330 core
in vec3 world_normal;
in vec4 light_position;
uniform vec4 color;
uniform vec3 to_light;
uniform bool shadows;
uniform sampler2DShadow shadow_map;
out vec4 frag;
float sunlit() {
  if (!shadows) return 1.0;
  vec3 p = light_position.xyz / light_position.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  return texture(shadow_map, vec3(p.xy, p.z - 0.002));
}
void main() {
  vec3 n = normalize(world_normal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, to_light), 0.0) * sunlit();
  frag = vec4(color.rgb * (0.4 + 0.6 * diffuse), color.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 light_matrix;
void main() { gl_Position = light_matrix * model * vec4(position, 1.0); }
)";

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
