// A bound event, as a scene file holds it: persistent calls of registered operations by name on target
// components, then runtime listeners. Buttons, sliders and scene-bound event lists carry one each.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/value.hpp"

namespace stv {

class EventList {
 public:
  using Listener = std::function<void(const Value&)>;

  // Calls `op_name` on `target` with the fixed `arg` (empty for an operation without an argument).
  void add_persistent(Ref<Component> target, std::string op_name, Value arg = {});
  // Calls `op_name` on `target` with the argument of each invoke (a slider's value, a toggle's state).
  void add_persistent_dynamic(Ref<Component> target, std::string op_name);
  size_t persistent_count() const { return calls_.size(); }
  struct Call {
    Ref<Component> target;
    std::string op;
    Value arg;
    bool dynamic = false;
  };
  // The persistent calls in order, for checks of what a scene bound.
  const std::vector<Call>& persistent_calls() const { return calls_; }

  int add_listener(Listener fn);
  void remove_listener(int id);
  void remove_all_listeners();
  size_t listener_count() const;

  // Persistent calls in order, then listeners. Dead targets are skipped; an unknown operation or an
  // argument of the wrong kind is skipped with an error line. Calls and listeners added while an invoke
  // runs take part from the next invoke; listeners removed while it runs are not called.
  void invoke(const Value& arg = {});

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;  // empty once removed
  };

  void call(const Call& c, const Value& event_arg) const;
  void compact();

  std::vector<Call> calls_;
  std::vector<Entry> listeners_;
  int next_id_ = 1;
  int depth_ = 0;
};

}  // namespace stv
