/*
 * Draws a DrawList with OpenGL: the solids' depth as the sun sees them into a shadow map, then the
 * lit solids once per paint, then the flat overlay on top. Before that, upload_meshes resolves the
 * list's meshes and sort_out flags its solids, both by index; draw_solids reads these results, so
 * they hold only for the list they were made from. The programs, buffers, textures and mesh caches
 * live in State and need their GL context current from construction to destruction. read_pixels
 * copies the finished frame from the back buffer, so it belongs before the buffers are swapped.
 */
#include "platform/desktop/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/desktop/gl_math.hpp"
#include "platform/desktop/gl_resources.hpp"
#include "platform/desktop/gl_shaders.hpp"
#include "platform/desktop/grain.hpp"
#include "platform/desktop/text_cache.hpp"

namespace stv {

namespace {

// The shadow map's side in texels, used for both the texture and the viewport it is drawn with.
constexpr int kShadowMapSize = 2048;
// A mesh last used in frame 10 is still kept in frame 130 and dropped in frame 131.
constexpr long kKeepMeshFrames = 120;
constexpr float kOutline = 2;  // screen pixels
constexpr int kGrainSize = 256;
constexpr uint8_t kSeen = 1, kInShadowMap = 2, kSmall = 4;
constexpr float kSmallPixels = 14;  // a round solid of a smaller radius on the screen gets fewer faces

// A 64-bit FNV-1a hash over the raw bytes of the vertices and indices, used to recognise a mesh
// that comes without a key. It reads the whole mesh each time, so a keyed mesh is cheaper. The
// counts go in last, so that where the vertices end and the indices begin also tells meshes apart.
uint64_t fingerprint(const MeshData& mesh) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vec3));
  mix(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
  const size_t counts[2] = {mesh.vertices.size(), mesh.indices.size()};
  mix(counts, sizeof counts);
  return h;
}

void set_matrix(GLint location, const gl::Mat4& m) {
  // GL_FALSE means no transposing: Mat4 already holds its columns one after another.
  glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

void set_color(GLint location, Color c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

constexpr int kPaints = 4;

// Picks the shader variant for a pattern. Patterns without a variant of their own share number 3,
// where the `pattern` uniform still tells them apart. A new paint needs a higher kPaints and
// another entry in State's `solid` array.
int paint_of(Pattern p) {
  switch (p) {
    case Pattern::Plain:
      return 0;
    case Pattern::Grass:
      return 1;
    case Pattern::Asphalt:
      return 2;
    default:
      return 3;
  }
}

gl::Program solid_program(int paint) {
  // GLSL allows no code ahead of #version, so the define goes between the version text and the
  // shader's body.
  const std::string fragment =
      std::string(gl::kSolidVersion) + "#define PAINT " + std::to_string(paint) + "\n" + gl::kSolidFragment;
  return gl::Program("solid", gl::kSolidVertex, fragment.c_str());
}

// The grain texture the ground patterns sample, made once: three channels of tiling noise (blades of
// grass, patches, asphalt grain), with mipmaps so the ground does not shimmer far off.
GLuint make_grain_texture() {
  const Picture grain = grain_picture(kGrainSize);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, grain.width, grain.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               grain.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The noise tiles, so repeating it covers ground of any extent without a seam.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace

// Members are built in the order they are declared, and many of them make GL calls in their
// initializers, before the constructor's body runs.
struct GlRenderer::State {
  // By paint: plain, grass, asphalt, painted (see gl_shaders.hpp).
  gl::Program solid[kPaints] = {solid_program(0), solid_program(1), solid_program(2), solid_program(3)};
  gl::Program depth{"shadow", gl::kDepthVertex, gl::kDepthFragment};
  gl::Program flat{"overlay", gl::kFlatVertex, gl::kFlatFragment};
  gl::GpuMesh box{unit_box()};
  gl::GpuMesh sphere{unit_sphere()};
  gl::GpuMesh cylinder{unit_cylinder()};
  gl::GpuMesh coarse_sphere{unit_sphere(kCoarseSegments)};
  gl::GpuMesh coarse_cylinder{unit_cylinder(kCoarseSegments)};
  gl::GpuMesh cabin{unit_cabin()};
  // By height over radius in twentieths, fine or coarse.
  std::map<std::pair<int, bool>, std::unique_ptr<gl::GpuMesh>> capsules;
  struct CachedMesh {
    std::unique_ptr<gl::GpuMesh> mesh;
    long last_used = 0;
  };
  // The bool keeps the two kinds of key apart, so a key of 5 and a fingerprint of 5 are different
  // entries.
  std::map<std::pair<bool, uint64_t>, CachedMesh> meshes;  // by the list's key for it, else by its contents
  gl::TextCache text;
  GLuint quad_vao = 0, quad_vbo = 0;
  GLuint shadow_fbo = 0, shadow_texture = 0;
  GLuint grain = make_grain_texture();
  long frame = 0;

  // The list's meshes as uploaded this frame, by index.
  std::vector<const gl::GpuMesh*> frame_meshes;
  // What each solid of the list is this frame: kSeen, kInShadowMap, kSmall bits.
  std::vector<uint8_t> solid_flags;

  State();
  ~State();
  const gl::GpuMesh* geometry(const Solid& s, bool small, Vec3& scale, bool& two_sided);
  void upload_meshes(const DrawList& list);
  void sort_out(const DrawList& list, Vec2 viewport, Vec3 shadow_centre, float shadow_reach);
  // Lit: the solids of one paint in `program`; else (the shadow map's depth) every solid.
  void draw_solids(const DrawList& list, const gl::Program& program, bool lit, int paint = -1);
  void draw_shadow_map(const DrawList& list, const gl::Mat4& light_matrix);
  void quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max);
  void draw_item(const Item2& item, float pixels_per_unit);
};

GlRenderer::State::State() {
  glGenVertexArrays(1, &quad_vao);
  glGenBuffers(1, &quad_vbo);
  glBindVertexArray(quad_vao);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo);
  // Room for one quad: four corners of four floats, position then texture coordinates. quad()
  // rewrites it for every rectangle.
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &shadow_texture);
  glBindTexture(GL_TEXTURE_2D, shadow_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how far the texel passes the depth test instead of the
  // depth itself, and linear filtering then blends neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
  // The framebuffer has no colour attachment, so drawing to and reading from colour are switched
  // off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Only the raw GL names are deleted here; programs, meshes and text belong to members, whose
// destructors run after this body.
GlRenderer::State::~State() {
  glDeleteTextures(1, &grain);
  glDeleteFramebuffers(1, &shadow_fbo);
  glDeleteTextures(1, &shadow_texture);
  glDeleteBuffers(1, &quad_vbo);
  glDeleteVertexArrays(1, &quad_vao);
}

// Fills frame_meshes for the meshes that some solid uses; the others stay null. Solids out of view
// count as well, so turning the camera away does not let a mesh expire.
void GlRenderer::State::upload_meshes(const DrawList& list) {
  frame_meshes.assign(list.meshes.size(), nullptr);
  for (const Solid& s : list.solids) {
    if (s.shape != Solid::Shape::Mesh || s.mesh < 0 || s.mesh >= static_cast<int>(list.meshes.size()) ||
        frame_meshes[s.mesh])
      continue;
    const MeshData& data = list.meshes[s.mesh];
    // A non-zero key is taken at its word and the contents are not looked at, so changed vertices
    // under an old key would still draw the old upload.
    CachedMesh& cached =
        meshes[data.key != 0 ? std::pair{true, data.key} : std::pair{false, fingerprint(data)}];
    if (!cached.mesh) cached.mesh = std::make_unique<gl::GpuMesh>(flat_shaded(list.meshes[s.mesh]));
    cached.last_used = frame;
    frame_meshes[s.mesh] = cached.mesh.get();
  }
  // Runs after the loop above has stamped this frame's meshes: their age is 0, so the pointers in
  // frame_meshes stay valid.
  for (auto it = meshes.begin(); it != meshes.end();)
    it = frame - it->second.last_used > kKeepMeshFrames ? meshes.erase(it) : std::next(it);
}

// Returns the mesh to draw for a solid, with the scale that brings it to size. Null means there is
// nothing to draw: a capsule without a radius, or a mesh index outside the list.
const gl::GpuMesh* GlRenderer::State::geometry(const Solid& s, bool small, Vec3& scale, bool& two_sided) {
  two_sided = false;
  switch (s.shape) {
    case Solid::Shape::Box:
      scale = s.size;
      return &box;
    case Solid::Shape::Cabin:
      scale = s.size;
      return &cabin;
    case Solid::Shape::Sphere:
      scale = Vec3::one() * s.size.x;
      return small ? &coarse_sphere : &sphere;
    case Solid::Shape::Cylinder:
      scale = {s.size.x, s.size.y, s.size.x};
      return small ? &coarse_cylinder : &cylinder;
    case Solid::Shape::Capsule: {
      const float radius = s.size.x;
      if (radius <= 0) return nullptr;
      // Scaling a capsule unevenly would squash its round ends, so each proportion gets its own
      // mesh and only a uniform scale. Rounding lets near equal ones share: height 1.8 and radius
      // 0.3 give 6, key 120, and so does a height of 1.805. The clamp holds keys between 40 and
      // 4000.
      const int key = static_cast<int>(std::lround(std::clamp(s.size.y / radius, 2.0f, 200.0f) * 20));
      auto& mesh = capsules[{key, small}];
      if (!mesh)
        mesh = std::make_unique<gl::GpuMesh>(
            unit_capsule(static_cast<float>(key) / 20, small ? kCoarseSegments : kFineSegments));
      scale = Vec3::one() * radius;
      return mesh.get();
    }
    case Solid::Shape::Mesh:
      if (s.mesh < 0 || s.mesh >= static_cast<int>(frame_meshes.size())) return nullptr;
      scale = s.size;
      two_sided = true;  // a mesh's winding is whatever its source made it
      return frame_meshes[s.mesh];
  }
  return nullptr;
}

// Needs `program` in use already, and the flags and meshes of this same list. The depth program
// gets only the model matrix, so the other locations are not asked for.
void GlRenderer::State::draw_solids(const DrawList& list, const gl::Program& program, bool lit, int paint) {
  const GLint model = program.uniform("model");
  const GLint normals = lit ? program.uniform("normal_matrix") : -1;
  const GLint color = lit ? program.uniform("color") : -1;
  const GLint accent = lit ? program.uniform("accent") : -1;
  const GLint pattern = lit ? program.uniform("pattern") : -1;
  const GLint period = lit ? program.uniform("period") : -1;
  const GLint share = lit ? program.uniform("share") : -1;
  const GLint scaled = lit ? program.uniform("scale") : -1;
  // Opaque solids first; see-through ones after them, over what they cover, without hiding each other.
  for (const bool see_through : {false, true}) {
    if (lit && see_through) {
      glEnable(GL_BLEND);
      // Depth is still tested but no longer written, so opaque solids in front keep covering
      // see-through ones.
      glDepthMask(GL_FALSE);
    }
    for (size_t i = 0; i < list.solids.size(); ++i) {
      const Solid& s = list.solids[i];
      if ((s.color.a < 1) != see_through || s.color.a <= 0) continue;
      if (!lit && see_through) continue;  // see-through solids cast no shadow
      if (!(solid_flags[i] & (lit ? kSeen : kInShadowMap))) continue;
      if (lit && paint_of(s.pattern) != paint) continue;
      Vec3 scale;
      bool two_sided = false;
      // The small flag comes from the main camera in the shadow pass too, so a solid casts its
      // shadow with the same faces it is drawn with.
      const gl::GpuMesh* mesh = geometry(s, solid_flags[i] & kSmall, scale, two_sided);
      if (!mesh) continue;
      set_matrix(model, gl::trs(s.position, s.rotation, scale));
      if (lit) {
        // Normals need their own matrix because an uneven scale would tilt them off the surface.
        glUniformMatrix3fv(normals, 1, GL_FALSE, gl::normal_matrix(s.rotation, scale).data());
        set_color(color, s.color);
        set_color(accent, s.accent);
        glUniform1i(pattern, static_cast<int>(s.pattern));
        glUniform1f(period, std::max(s.period, 0.01f));
        glUniform1f(share, s.share);
        glUniform3f(scaled, scale.x, scale.y, scale.z);
        // A dashed line has gaps to see through: both of its sides are drawn.
        two_sided || s.pattern == Pattern::Dashes ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
      }
      mesh->draw();
    }
  }
  // glClear obeys the depth mask, so leaving it off would keep the next depth clear from doing
  // anything.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Solids wholly outside the view (or the shadow map) are not drawn there, and round ones that come out
// small on the screen are drawn with fewer faces: a street of trees costs what the few near ones cost.
void GlRenderer::State::sort_out(const DrawList& list, Vec2 viewport, Vec3 shadow_centre,
                                 float shadow_reach) {
  const View3& view = list.view;
  solid_flags.assign(list.solids.size(), 0);
  // The clamp keeps the tangent above zero and finite, as it is divided by below.
  const float half_up = std::clamp(view.field_of_view, 1.0f, 179.0f) * 0.5f * kPi / 180;
  const float aspect = viewport.x / std::max(viewport.y, 1.0f);
  const float half_side = std::atan(std::tan(half_up) * aspect);
  const float cu = std::cos(half_up), su = std::sin(half_up), cs = std::cos(half_side),
              ss = std::sin(half_side);
  // At 720 pixels high and a 60 degree view this is about 624, so a sphere of radius 0.5 counts as
  // small from roughly 22 units away.
  const float pixels_per_unit = viewport.y * 0.5f / std::tan(half_up);  // at one metre away
  const Quat to_view = view.rotation.inverse();
  for (size_t i = 0; i < list.solids.size(); ++i) {
    const Solid& s = list.solids[i];
    const float r = bounding_radius(s, list.meshes);
    const Vec3 v = to_view * (s.position - view.position);
    // Each side test is the signed distance of the centre from a plane through the camera, let out
    // by the radius. With 45 degrees to the side, x -5 and z 3 give about -1.41: a solid of radius
    // 1 is outside, one of radius 2 is kept.
    const bool seen = v.z > -r && v.z - r < view.far_clip && v.x * cs + v.z * ss > -r &&
                      -v.x * cs + v.z * ss > -r && v.y * cu + v.z * su > -r && -v.y * cu + v.z * su > -r;
    const Vec3 flat{s.position.x - shadow_centre.x, 0, s.position.z - shadow_centre.z};
    uint8_t flags = 0;
    if (seen) flags |= kSeen;
    // Tested apart from the view, since a solid behind the camera can still throw its shadow into
    // the picture. Height is ignored.
    if (flat.magnitude() < shadow_reach + r) flags |= kInShadowMap;
    // Requiring the centre to be more than a radius ahead avoids dividing by zero or by a negative
    // depth.
    if (v.z > r && r / v.z * pixels_per_unit < kSmallPixels) flags |= kSmall;
    solid_flags[i] = flags;
  }
}

void GlRenderer::State::draw_shadow_map(const DrawList& list, const gl::Mat4& light_matrix) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on steep faces, so that lit
  // surfaces do not speckle with their own shadow.
  glPolygonOffset(2, 4);
  glUseProgram(depth.id());
  set_matrix(depth.uniform("light_matrix"), light_matrix);
  draw_solids(list, depth, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The viewport is left at the map's size; draw sets the window's own afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Works on whatever array and buffer are bound, so draw binds quad_vao and quad_vbo before the
// first item.
void GlRenderer::State::quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max) {
  const float v[16] = {min.x, min.y, uv_min.x, uv_min.y, max.x, min.y, uv_max.x, uv_min.y,
                       max.x, max.y, uv_max.x, uv_max.y, min.x, max.y, uv_min.x, uv_max.y};
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

// Fill, outline and text go down in that order; with depth testing off, the later one covers the
// earlier.
void GlRenderer::State::draw_item(const Item2& item, float pixels_per_unit) {
  const GLint color = flat.uniform("color");
  const GLint textured = flat.uniform("textured");
  const GLint shape = flat.uniform("shape");
  glUniform1i(textured, 0);
  if (item.fill.a > 0 && item.fill_amount > 0) {
    set_color(color, item.fill);
    const float share = clamp01(item.fill_amount);
    // A bar from x 100 to 300 at 0.25 ends at 150. The texture coordinate stops at 0.25 as well,
    // so the shape is cut off there instead of being squeezed.
    const float right = item.min.x + (item.max.x - item.min.x) * share;
    glUniform1i(shape, static_cast<int>(item.shape));
    quad(item.min, {right, item.max.y}, {0, 0}, {share, 1});
    // Back to the plain shape, since the outline and the text use the same uniform.
    glUniform1i(shape, 0);
  }
  if (item.outline.a > 0) {
    set_color(color, item.outline);
    const Vec2 a = item.min, b = item.max;
    quad(a, {b.x, a.y + kOutline}, {}, {});
    quad({a.x, b.y - kOutline}, b, {}, {});
    // The side strips stop short of the top and bottom ones, so a see-through outline is not
    // blended twice at the corners.
    quad({a.x, a.y + kOutline}, {a.x + kOutline, b.y - kOutline}, {}, {});
    quad({b.x - kOutline, a.y + kOutline}, {b.x, b.y - kOutline}, {}, {});
  }
  // Glyphs are made at their final pixel size: text of 20 units at 1.5 pixels per unit is asked
  // for at 30.
  const gl::TextCache::Texture* t =
      text.get(item.text, static_cast<int>(std::lround(item.text_size * pixels_per_unit)));
  if (!t) return;
  // The texture's pixels in screen units, placed on whole drawing pixels so glyphs stay sharp.
  const float w = static_cast<float>(t->width) / pixels_per_unit,
              h = static_cast<float>(t->height) / pixels_per_unit;
  float x = (item.min.x + item.max.x - w) * 0.5f;
  if (item.align == Item2::Align::Left) x = item.min.x;
  if (item.align == Item2::Align::Right) x = item.max.x - w;
  const float y = (item.min.y + item.max.y - h) * 0.5f;
  // At 1.5 pixels per unit, 10.3 is pixel 15.45, which rounds to 15 and goes back to 10. The width
  // is a whole number of pixels, so the far edge lands on one too.
  auto snap = [pixels_per_unit](float v) { return std::round(v * pixels_per_unit) / pixels_per_unit; };
  glUniform1i(textured, 1);
  set_color(color, item.text_color);
  glBindTexture(GL_TEXTURE_2D, t->id);
  quad({snap(x), snap(y)}, {snap(x) + w, snap(y) + h}, {0, 1}, {1, 0});  // texture rows run top down
}

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

// Sets the GL state it relies on anew each frame, so other drawing in between may change it. The
// window's size is held to at least 1 by 1, which keeps the aspect finite.
void GlRenderer::draw(const DrawList& list, Vec2 viewport) {
  State& s = *s_;
  ++s.frame;
  const int width = std::max(1, static_cast<int>(viewport.x)),
            height = std::max(1, static_cast<int>(viewport.y));
  const View3& view = list.view;
  s.upload_meshes(list);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);  // outward cross products face the viewer in this left-handed camera space
  glCullFace(GL_BACK);

  Vec3 sun = view.light_direction.normalized();
  // A light direction of zero cannot be normalized to anything useful, so the sun then shines
  // straight down.
  if (sun == Vec3::zero()) sun = Vec3::down();
  // The shadow map covers the ground ahead of the camera.
  const float reach = std::clamp(view.far_clip * 0.5f, 10.0f, 60.0f);
  const Vec3 centre = view.position + view.rotation * Vec3::forward() * reach;
  // An up vector parallel to the view direction gives no rotation, so a nearly vertical sun uses
  // forward instead.
  const Quat sun_turn = Quat::look_rotation(sun, std::fabs(sun.y) > 0.99f ? Vec3::forward() : Vec3::up());
  // The light's camera stands 200 units back from the centre and sees 400 deep, so the centre lies
  // in the middle of its range. A far clip of 200 gives a reach of 60 and a map 180 units wide.
  const gl::Mat4 light_matrix =
      gl::orthographic(reach * 1.5f, reach * 1.5f, 0, 400) * gl::view_of(centre - sun * 200, sun_turn);
  // The map's square seen from any sun holds no more of the ground than this far from its centre.
  s.sort_out(list, {static_cast<float>(width), static_cast<float>(height)}, centre,
             reach * 1.5f / std::max(std::fabs(sun.y), 0.2f));
  if (view.shadows) s.draw_shadow_map(list, light_matrix);

  glViewport(0, 0, width, height);
  glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float near_clip = std::max(view.near_clip, 0.01f);
  const gl::Mat4 view_projection =
      gl::perspective(view.field_of_view, aspect, near_clip, std::max(view.far_clip, near_clip * 2)) *
      gl::view_of(view.position, view.rotation);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, s.grain);
  // Unit 0 stays active from here on, so the text textures are bound there later and replace the
  // shadow map, which is bound again next frame.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.shadow_texture);
  for (int paint = 0; paint < kPaints; ++paint) {
    const gl::Program& program = s.solid[paint];
    glUseProgram(program.id());
    set_matrix(program.uniform("view_projection"), view_projection);
    set_matrix(program.uniform("light_matrix"), light_matrix);
    glUniform3f(program.uniform("to_light"), -sun.x, -sun.y, -sun.z);
    glUniform1i(program.uniform("shadows"), view.shadows ? 1 : 0);
    glUniform1i(program.uniform("shadow_map"), 0);
    glUniform1i(program.uniform("grain"), 1);
    glUniform3f(program.uniform("eye"), view.position.x, view.position.y, view.position.z);
    glUniform3f(program.uniform("sky"), view.sky.r, view.sky.g, view.sky.b);
    glUniform1f(program.uniform("fog"), std::max(view.fog, 0.0f));
    s.draw_solids(list, program, true, paint);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glUseProgram(s.flat.id());
  const Vec2 screen{std::max(list.screen.x, 1.0f), std::max(list.screen.y, 1.0f)};
  glUniform2f(s.flat.uniform("screen"), screen.x, screen.y);
  glUniform1i(s.flat.uniform("glyphs"), 0);
  glBindVertexArray(s.quad_vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.quad_vbo);
  // The overlay scales by height: a screen of 720 units in a window 1080 pixels high gives 1.5.
  const float pixels_per_unit = static_cast<float>(height) / screen.y;
  for (const Item2& item : list.overlay) s.draw_item(item, pixels_per_unit);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  s.text.end_frame();
}

// Expects the same viewport as the draw before it, and the window's own framebuffer bound, as draw
// leaves it.
Picture GlRenderer::read_pixels(Vec2 viewport) const {
  Picture image;
  image.width = std::max(1, static_cast<int>(viewport.x));
  image.height = std::max(1, static_cast<int>(viewport.y));
  std::vector<uint8_t> bottom_up(static_cast<size_t>(image.width) * image.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  image.rgba.resize(bottom_up.size());
  const size_t row = static_cast<size_t>(image.width) * 4;
  // GL hands over the bottom row first and the picture starts at the top, so row 0 is copied from
  // the last one read.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&image.rgba[y * row], &bottom_up[(image.height - 1 - y) * row], row);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window shows no see-through
  return image;
}

}  // namespace stv
