// How a line of a script goes wrong: a check that did not hold (the game is not as expected), or a
// line that cannot run at all (an unknown or ambiguous name, a wrong type, a missing service).
#pragma once

#include <stdexcept>
#include <string>

namespace scenario {

class ScriptFailure : public std::runtime_error {
 public:
  enum class Kind { Check, Error };
  ScriptFailure(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
  Kind kind;
};

[[noreturn]] inline void check_failed(const std::string& message) {
  throw ScriptFailure(ScriptFailure::Kind::Check, message);
}
[[noreturn]] inline void cannot_run(const std::string& message) {
  throw ScriptFailure(ScriptFailure::Kind::Error, message);
}

}  // namespace scenario
