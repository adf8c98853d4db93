// The save-file reader: any bytes as the store file, listed by `stuntville prefs` (which must leave the
// folder as it was) and then opened by the store, which sets aside, salvages or loads it.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/cli.hpp"
#include "platform/prefs/pref_store.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "stv-fuzz-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) __builtin_trap();
    return fs::path(pattern);
  }();
  return dir;
}

std::string listing_of(const fs::path& dir) {
  std::string out;
  for (const auto& item : fs::directory_iterator(dir)) out += item.path().filename().string() + "\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = folder();
  for (const auto& item : fs::directory_iterator(dir)) fs::remove_all(item.path());
  const fs::path file = dir / "prefs.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  const std::string before = listing_of(dir);
  std::ostringstream sink;
  std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
  std::streambuf* err = std::cerr.rdbuf(sink.rdbuf());
  std::string a0 = "stuntville", a1 = "--save-dir", a2 = dir.string(), a3 = "prefs";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  const int code = app::run_cli(4, argv);
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  if (code != 0 && code != 2) __builtin_trap();
  if (listing_of(dir) != before) __builtin_trap();
  // Escaped output: one line per stored key, never a raw control byte.
  for (char c : sink.str())
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) __builtin_trap();

  stv::Log log;
  stv::PrefStore store(file, log);
  store.entries();
  store.set_int("fuzz", 1);
  store.commit();
  store.flush();
  return 0;
}
