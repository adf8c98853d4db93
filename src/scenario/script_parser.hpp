// Parses scenario scripts strictly: every command, argument count and type, duration and quote is
// checked before anything runs. Names are only checked for their form here; they resolve at run time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scenario/script.hpp"

namespace scenario {

struct ParseError {
  int line;
  int column;
  std::string message;
};

struct ParseResult {
  Script script;
  std::optional<ParseError> error;  // the first problem; the script is not run when set
};

ParseResult parse_script(std::string_view text, std::string file);

// The OBJECT a bare script word names, read as a script line reads it; none when it is not a well-formed
// name.
std::optional<ObjectName> parse_object_name(std::string_view word);

}  // namespace scenario
