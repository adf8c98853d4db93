/*
 * Narrows the vehicle's collisions down to those that throw sparks, counts them and hands them to
 * the optional game hook.
 */
#include "platform/vehicles/collision_particles.hpp"

#include "platform/physics/collider.hpp"
#include "platform/vehicles/vehicle_hooks.hpp"

namespace stv {

void CollisionParticles::start() {
  find_player_stats();
}

void CollisionParticles::on_collision_enter(const Collision& collision) {
  // The contact check also protects contacts.front() below, which needs a non-empty list.
  if (!is_active_and_enabled() || collision.contact_count() < 1 || collision.relative_speed() < kSparkSpeed)
    return;
  // Count and point are stored before the hook runs, so it reads the current spark.
  ++sparks_;
  last_spark_ = collision.contacts.front().point;
  if (const auto& hook = hooks().particles_collision)
    hook(*this, collision.relative_speed(), collision.contact_count());
}

void CollisionParticles::describe(TypeBuilder<CollisionParticles>& t) {
  t.property("sparks", &CollisionParticles::sparks);
}

}  // namespace stv
