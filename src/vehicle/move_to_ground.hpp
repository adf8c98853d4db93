// Puts an object onto the surface found along a direction of its own axes (onto the ground, with the
// direction pointing down), at an offset from the hit point.
#pragma once

#include "platform/engine/engine.hpp"

class MoveToGround : public stv::Component {
 public:
  stv::Vec3 Direction{0, -1, 0};
  stv::Vec3 Ofset;

  void SetPositionToGround();
  void SetPositionToGroundIfActive();

  static void describe(stv::TypeBuilder<MoveToGround>& t);
};
