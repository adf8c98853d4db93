/*
 * Stores booleans by name, adding one at its first set, and appends each trigger to a list, so
 * repeated triggers stay separate entries.
 */
#include "platform/engine/animator.hpp"

namespace stv {

bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::set_bool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

void Animator::set_trigger(std::string_view name) {
  triggers_.emplace_back(name);
}

}  // namespace stv
