// An image: a sprite by id, a tint and a fill amount (progress bars, gauges).
#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

class Image : public Component {
 public:
  std::string sprite;
  Color color = Color::white();

  float fill_amount() const { return fill_amount_; }
  // Clamped to [0, 1]; NaN is ignored.
  void set_fill_amount(float f);

  static void describe(TypeBuilder<Image>& t);

 private:
  float fill_amount_ = 1;
};

}  // namespace stv
