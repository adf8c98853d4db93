// One freezer's hold on a body: remembers the body it froze, so the release reaches that body (and only
// this hold on it) even when the freezer's notion of "the vehicle" has moved on meanwhile.
#pragma once

#include <string>

#include "platform/engine/handle.hpp"

namespace stv {

class RigidBody;

class FreezeHold {
 public:
  // `holder` names the freezer; two freezers that may hold one body at once need different names.
  explicit FreezeHold(std::string holder) : holder_(std::move(holder)) {}

  // Freezes `body` (null: nothing), letting go of a hold on another body first.
  void take(RigidBody* body);
  // Lets go of this hold; the body stays kinematic while other holds or its own setting say so.
  void release();
  // The body held, or null.
  RigidBody* body() const;
  const std::string& holder() const { return holder_; }

 private:
  std::string holder_;
  Ref<RigidBody> body_;
};

}  // namespace stv
