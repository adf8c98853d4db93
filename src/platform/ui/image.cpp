/*
 * Guards the fill range and registers an image's values; fill goes through its setter, while the
 * colour is readable only as text.
 */
#include "platform/ui/image.hpp"

#include <cmath>

#include "platform/ui/color_field.hpp"

namespace stv {

void Image::set_fill_amount(float f) {
  if (!std::isnan(f)) fill_amount_ = clamp01(f);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite).property("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
  add_color_field(t, &Image::color);
}

}  // namespace stv
