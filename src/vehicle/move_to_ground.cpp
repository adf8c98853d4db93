#include "vehicle/move_to_ground.hpp"

#include <sstream>

#include "platform/physics/physics_world.hpp"

namespace {

const stv::Vec3 kProbeLift{0, 1,
                           0};  // the probe starts a little above, so an object sunk in finds its ground

}  // namespace

void MoveToGround::SetPositionToGround() {
  stv::Transform& self = transform();
  const stv::Vec3 direction = self.rotation() * Direction;
  stv::RaycastHit hit;
  // The object's own colliders are no ground; without a hit it stays where it is.
  if (!engine().service<stv::PhysicsWorld>().raycast(self.position() + kProbeLift, direction, hit,
                                                     stv::kUnboundedDistance, stv::kDefaultRaycastLayers,
                                                     stv::QueryTriggers::Ignore, &object()))
    return;
  std::ostringstream line;
  line << "Did hit " << hit.distance;
  engine().log().plain(line.str());
  self.set_position(hit.point + Ofset);
}

void MoveToGround::SetPositionToGroundIfActive() {
  if (object().active_self()) SetPositionToGround();
}

void MoveToGround::describe(stv::TypeBuilder<MoveToGround>& t) {
  t.field("Direction", &MoveToGround::Direction)
      .field("Ofset", &MoveToGround::Ofset)
      .op("SetPositionToGround", &MoveToGround::SetPositionToGround)
      .op("SetPositionToGroundIfActive", &MoveToGround::SetPositionToGroundIfActive);
}
