// Files of the save folder, created for the owner alone.
#pragma once

#include <filesystem>
#include <string>

namespace stv {

// Creates `file` empty with mode 0600 when it does not exist; an existing file is left as it is.
bool create_private_file(const std::filesystem::path& file, std::string& error);

// A byte-for-byte copy of `from` at `to`, mode 0600. The copy is written beside `to` and renamed into
// place, so `to` never holds a partial copy, even when the process dies in the middle.
bool copy_private_file(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error);

}  // namespace stv
