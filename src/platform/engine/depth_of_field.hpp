// The depth-of-field post effect of a camera: what lies nearer or farther than the focal distance is
// blurred. The component's enabled flag is the effect's.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class DepthOfField : public Component {
 public:
  float focal_distance = 10;

  static void describe(TypeBuilder<DepthOfField>& t) {
    t.field("focal_distance", &DepthOfField::focal_distance);
  }
};

}  // namespace stv
