/*
 * Forwards a component's requests to its scene object and to the engine behind that object, and
 * holds no timers or routines of its own. Every path starts at `object_`, so the component must
 * belong to an object before these calls are made. A timed call reaches the engine either by name,
 * looked up there, or as an operation the header's templates have already resolved, which may be
 * null.
 */
#include "platform/engine/component.hpp"

#include "platform/engine/engine.hpp"

namespace stv {

Transform& Component::transform() const {
  return object_->transform();
}
const std::string& Component::name() const {
  return object_->name();
}
Engine& Component::engine() const {
  return object_->engine();
}

void Component::set_enabled(bool on) {
  engine().set_component_enabled(*this, on);
}

// A period of -1 asks for a single call; `invoke_repeating` passes the caller's period instead.
void Component::invoke(std::string_view op, double delay) {
  engine().invoke(*this, op, delay, -1);
}
void Component::invoke_repeating(std::string_view op, double delay, double period) {
  engine().invoke(*this, op, delay, period);
}
void Component::cancel_invoke(std::string_view op) {
  engine().cancel_invoke(*this, op, false);
}
// The flag selects all operations of this component, so the empty name is never compared.
void Component::cancel_invoke() {
  engine().cancel_invoke(*this, {}, true);
}
bool Component::is_invoking(std::string_view op) const {
  return engine().is_invoking(*this, op, false);
}
bool Component::is_invoking() const {
  return engine().is_invoking(*this, {}, true);
}

// A member function that is not a registered operation cannot be named in a scene or script either, so it
// is reported the same way a misspelt name is.
void Component::invoke_op(const OpInfo* op, double delay, double period) {
  if (op)
    engine().invoke(*this, *op, delay, period);
  else
    engine().log().error("invoke: a member function of " +
                         (type_ ? type_->name : std::string("(unregistered)")) +
                         " that is not a registered operation; nothing is called.");
}
// Null means the function is not registered, so nothing can have been scheduled under it and there
// is nothing to cancel.
void Component::cancel_op(const OpInfo* op) {
  if (op) engine().cancel_invoke(*this, *op);
}
bool Component::invoking_op(const OpInfo* op) const {
  return op && engine().is_invoking(*this, *op);
}

RoutineId Component::start_routine(Routine routine) {
  return engine().start_routine(*this, std::move(routine));
}
void Component::stop_routine(RoutineId id) {
  engine().stop_routine(id);
}
void Component::stop_all_routines() {
  engine().stop_routines_of(*this);
}

}  // namespace stv
