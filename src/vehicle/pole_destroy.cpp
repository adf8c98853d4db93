/*
 * The body is put to sleep on awake, and the first collision with an object tagged "Player" starts
 * two separate timers, one hiding the effect and one destroying the pole.
 */
#include "vehicle/pole_destroy.hpp"

#include "core/shown.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

void PoleDestroy::awake() {
  stv::RigidBody* b = body.get();
  if (!b) {
    engine().log().error("PoleDestroy \"" + object().path() + "\": the rigid body is not assigned.");
    return;
  }
  // A sleeping body is left out of the simulation until something disturbs it, so the pole does
  // not topple by itself.
  b->sleep();
}

void PoleDestroy::on_collision_enter(const stv::Collision& collision) {
  const stv::SceneObject* other = collision.object.get();
  if (!other || !other->compare_tag("Player")) return;
  if (particleEffect) {
    show(particleEffect);
    // At the default 2 s the effect is hidden well before the pole goes at 5 s.
    invoke(&PoleDestroy::DisableParticleEffect, particleDuration);
  }
  invoke(&PoleDestroy::DestroyObject, kRemoveAfter);
}

void PoleDestroy::DisableParticleEffect() {
  hide(particleEffect);
}

void PoleDestroy::DestroyObject() {
  engine().destroy(object());
}

void PoleDestroy::describe(stv::TypeBuilder<PoleDestroy>& t) {
  t.field("particleDuration", &PoleDestroy::particleDuration)
      .op("DisableParticleEffect", &PoleDestroy::DisableParticleEffect)
      .op("DestroyObject", &PoleDestroy::DestroyObject);
}
