/*
 * Runs registered operations, found by name in the target's type, and then plain listener
 * functions. Either may change the lists or invoke again while running, so no entry is erased
 * while depth_ is above zero. Removing a listener only empties its entry, and compact() drops it
 * once no invoke is running.
 */
#include "platform/engine/event_list.hpp"

#include <algorithm>

#include "platform/engine/engine.hpp"

namespace stv {

void EventList::add_persistent(Ref<Component> target, std::string op_name, Value arg) {
  calls_.push_back({target, std::move(op_name), std::move(arg), false});
}

void EventList::add_persistent_dynamic(Ref<Component> target, std::string op_name) {
  calls_.push_back({target, std::move(op_name), {}, true});
}

int EventList::add_listener(Listener fn) {
  listeners_.push_back({next_id_, std::make_shared<Listener>(std::move(fn))});
  return next_id_++;
}

void EventList::remove_listener(int id) {
  for (Entry& e : listeners_)
    if (e.id == id) e.fn.reset();
  compact();
}

void EventList::remove_all_listeners() {
  for (Entry& e : listeners_) e.fn.reset();
  compact();
}

size_t EventList::listener_count() const {
  // Emptied entries can linger during an invoke, so only those still holding a function count.
  return std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.fn != nullptr; });
}

void EventList::compact() {
  if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
}

void EventList::invoke(const Value& arg) {
  // Both sizes are taken up front: with 2 listeners, one added by the first lands at index 2 and
  // waits for the next invoke.
  const size_t n_calls = calls_.size();
  const size_t n_listeners = listeners_.size();
  ++depth_;
  for (size_t i = 0; i < n_calls; ++i) {
    Call c = calls_[i];  // a call may add calls to this list
    call(c, arg);
  }
  for (size_t i = 0; i < n_listeners; ++i) {
    std::shared_ptr<Listener> fn = listeners_[i].fn;  // keeps a listener alive that removes itself
    if (fn) (*fn)(arg);
  }
  --depth_;
  compact();
}

void EventList::call(const Call& c, const Value& event_arg) const {
  Component* target = c.target.get();
  if (!target) return;
  const Value& arg = c.dynamic ? event_arg : c.arg;
  const TypeInfo* type = target->type();
  const OpInfo* op = type ? type->find_op(c.op) : nullptr;
  auto skip = [&](const std::string& problem) {
    target->engine().log().error("Event call skipped: \"" + target->object().path() + "\" " +
                                 (type ? type->name : std::string("(unregistered type)")) + problem);
  };
  if (!op) {
    skip(" has no operation \"" + c.op + "\".");
    return;
  }
  // Kinds must match exactly: an Int is not widened for an operation that takes a Float.
  if (op->arg != kind_of(arg)) {
    skip("." + c.op + " takes " + kind_name(op->arg) + ", given " + kind_name(kind_of(arg)) + ".");
    return;
  }
  op->call(*target, arg);
}

}  // namespace stv
