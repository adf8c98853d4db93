/*
 * Exposes the sprite id, the sorting order and the tint to the type system, the tint through a
 * shared helper.
 */
#include "platform/ui/sprite_renderer.hpp"

#include "platform/ui/color_field.hpp"

namespace stv {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite).field("sorting_order", &SpriteRenderer::sorting_order);
  add_color_field(t, &SpriteRenderer::color);
}

}  // namespace stv
