/*
 * Carries one named freeze from body to body: taking another body releases the old one first, so
 * at most one is held.
 */
#include "platform/physics/freeze_hold.hpp"

#include "platform/physics/rigid_body.hpp"

namespace stv {

void FreezeHold::take(RigidBody* body) {
  if (body_.get() != body) release();
  if (!body) return;
  body->hold_freeze(holder_);
  body_ = body;
}

RigidBody* FreezeHold::body() const {
  return body_.get();
}

void FreezeHold::release() {
  if (RigidBody* b = body_.get()) b->release_freeze(holder_);
  body_.reset();
}

}  // namespace stv
