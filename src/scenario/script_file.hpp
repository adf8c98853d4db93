// Reading a scenario script from disk: only a regular file, and at most `kMaxScriptBytes` of it. A
// directory, a FIFO or a device is refused before anything waits on it or reads it without end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace scenario {

// Far beyond any script a person or the monkey writes (an hour of monkey play is a few megabytes).
inline constexpr size_t kMaxScriptBytes = 64u << 20;

struct ScriptFile {
  std::optional<std::string> text;
  std::string problem;  // when there is no text: why, as "cannot read the file: ..."
};

ScriptFile read_script_file(const std::string& file, size_t limit = kMaxScriptBytes);

}  // namespace scenario
