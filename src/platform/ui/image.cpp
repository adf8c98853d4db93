#include "platform/ui/image.hpp"

#include <cmath>

#include "platform/ui/color_field.hpp"

namespace stv {

void Image::set_fill_amount(float f) {
  if (!std::isnan(f)) fill_amount_ = clamp01(f);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .property<float>(
          "fill_amount", [](const Image& i) { return i.fill_amount(); },
          [](Image& i, float f) { i.set_fill_amount(f); });
  add_color_field(t, &Image::color);
}

}  // namespace stv
