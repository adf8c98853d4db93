// How outside values appear in messages. A name read from a file, a script or the network can hold
// anything: controls that a terminal acts on, bytes that are not UTF-8, a NUL that ends a C string, or
// megabytes. Every value an error line echoes goes through `quoted` or `echoed`; whole lines written to a
// terminal go through `printable_line` as the last guard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stv {

// Bytes of a value an error line shows before it cuts the rest.
inline constexpr size_t kEchoLimit = 120;
// Bytes of a whole line written to a terminal.
inline constexpr size_t kLineLimit = 4000;

// Backslash escapes for quotes, backslashes, control characters (C0, C1, DEL) and bytes that are not
// UTF-8, so no byte of `text` can start a line of its own or reach a terminal as a control sequence.
std::string escaped(std::string_view text);
// `text` escaped, cut after `limit` bytes of it (never inside a character) with the full size noted:
// abc... (20971520 bytes)
std::string echoed(std::string_view text, size_t limit = kEchoLimit);
// The same in double quotes: "abc"... (20971520 bytes)
std::string quoted(std::string_view text, size_t limit = kEchoLimit);
// A message as it may reach a terminal: controls and bytes that are not UTF-8 escaped (quotes and
// backslashes left as they are), cut after `limit` bytes.
std::string printable_line(std::string_view text, size_t limit = kLineLimit);

}  // namespace stv
