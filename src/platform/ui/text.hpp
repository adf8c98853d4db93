// A text label.
#pragma once

#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"

namespace stv {

// Plain data with no update of its own; both members can be written directly, without any change
// notice.
class Text : public Component {
 public:
  std::string text;
  Color color = Color::white();

  static void describe(TypeBuilder<Text>& t);
};

}  // namespace stv
