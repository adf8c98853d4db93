// Files of the save folder, created for the owner alone.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace stv {

// Creates `file` empty with mode 0600 when it does not exist; an existing file is left as it is.
bool create_private_file(const std::filesystem::path& file, std::string& error);

// Appends `text` to `file`, created with mode 0600 when missing. A link or anything but a regular file
// is refused: nothing is written through a link planted in the save folder.
bool append_private_file(const std::filesystem::path& file, std::string_view text, std::string& error);

// A byte-for-byte copy of `from` at `to`, mode 0600. The copy is written beside `to` and renamed into
// place, so `to` never holds a partial copy, even when the process dies in the middle.
bool copy_private_file(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error);

// Makes `file` a regular file of mode 0600 whatever the umask: created empty when missing, an existing
// one keeps its bytes and loses every other user's access. A link is refused. A stream opened on it
// afterwards (a report, a recording, a picture) keeps the mode.
bool own_private_file(const std::filesystem::path& file, std::string& error);

// Creates `dir` and the folders above it that are missing, each with mode 0700 whatever the umask;
// folders that exist are left as they are.
bool create_private_folders(const std::filesystem::path& dir, std::string& error);

}  // namespace stv
