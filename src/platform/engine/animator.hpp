// The state an animation controller is driven by: named booleans and one-shot triggers. Headless there
// is no animation; a front end (or a test) reads the values.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.hpp"

namespace stv {

class Animator : public Component {
 public:
  // A boolean never set reads as false.
  bool get_bool(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  void set_trigger(std::string_view name);
  // Every trigger fired so far, oldest first.
  const std::vector<std::string>& triggers() const { return triggers_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> triggers_;
};

}  // namespace stv
