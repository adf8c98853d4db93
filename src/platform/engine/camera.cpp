/*
 * Turns screen points into world rays, decides what is near enough to draw, and finds the main
 * camera. It also registers the camera and the other render components by name with the registry.
 */
#include "platform/engine/camera.hpp"

#include <algorithm>

#include "platform/engine/animator.hpp"
#include "platform/engine/depth_of_field.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/terrain.hpp"

namespace stv {

Ray Camera::screen_point_to_ray(Vec2 point) const {
  // A zero or negative size counts as 1, so the divisions below stay finite.
  const float width = pixel_size.x > 0 ? pixel_size.x : 1;
  const float height = pixel_size.y > 0 ? pixel_size.y : 1;
  const float half_height = std::tan(field_of_view * 0.5f * kDeg2Rad);
  const float half_width = half_height * width / height;
  // Maps pixels to -1..1 and scales to the view at depth 1. With 1920x1080 and 60 degrees, the
  // centre gives (0, 0, 1) and the right edge x = 0.577 * 16 / 9, about 1.03.
  const Vec3 local{(point.x / width * 2 - 1) * half_width, (point.y / height * 2 - 1) * half_height, 1};
  const Vec3 direction = (transform().rotation() * local).normalized();
  return {transform().position() + direction * (near_clip / local.magnitude()), direction};
}

bool Camera::within_draw_distance(Vec3 position, int layer) const {
  float reach = far_clip;
  // A layer outside the array uses the far clip, and a layer distance can only shorten the reach:
  // 1500 with a far clip of 1000 still gives 1000.
  if (layer >= 0 && layer < static_cast<int>(layer_cull_distances.size()) &&
      layer_cull_distances[static_cast<size_t>(layer)] > 0)
    reach = std::min(reach, layer_cull_distances[static_cast<size_t>(layer)]);
  return distance(position, transform().position()) <= reach;
}

Camera* Camera::main(const Engine& engine) {
  for (Camera* c : engine.find_objects_of_type<Camera>())
    if (c->enabled() && c->object().compare_tag(kMainTag)) return c;
  return nullptr;
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("field_of_view", &Camera::field_of_view)
      .field("near_clip", &Camera::near_clip)
      .field("far_clip", &Camera::far_clip);
}

void register_render_types() {
  registry().add<Camera>("Camera");
  registry().add<DepthOfField>("DepthOfField");
  registry().add<Light>("Light");
  registry().add<Terrain>("Terrain");
  registry().add<Animator>("Animator");
}

}  // namespace stv
