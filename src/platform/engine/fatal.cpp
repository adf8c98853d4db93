/*
 * Prints by explicit length, since a string_view need not end in a null, then aborts.
 */
#include "platform/engine/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace stv {

void fatal(std::string_view what) {
  std::fprintf(stderr, "stuntville: fatal: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace stv
