#include "platform/engine/camera.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

Ray Camera::screen_point_to_ray(Vec2 point) const {
  const float width = pixel_size.x > 0 ? pixel_size.x : 1;
  const float height = pixel_size.y > 0 ? pixel_size.y : 1;
  const float half_height = std::tan(field_of_view * 0.5f * kDeg2Rad);
  const float half_width = half_height * width / height;
  const Vec3 local{(point.x / width * 2 - 1) * half_width, (point.y / height * 2 - 1) * half_height, 1};
  const Vec3 direction = (transform().rotation() * local).normalized();
  return {transform().position() + direction * (near_clip / local.magnitude()), direction};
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
}

}  // namespace stv
