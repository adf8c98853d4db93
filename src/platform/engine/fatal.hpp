// Stops the process with a message on stderr: for misuse of the engine that no caller can recover from.
#pragma once

#include <string_view>

namespace stv {

[[noreturn]] void fatal(std::string_view what);

}  // namespace stv
