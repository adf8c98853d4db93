// Every way JSON enters the game stops a value nested far too deep with a line naming where it came
// from, before anything that recurses (a tree's copy, print or destructor) touches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_player/key_bindings.hpp"
#include "platform/content/content.hpp"
#include "platform/engine/log.hpp"
#include "platform/sim/remote_config.hpp"
#include "scenario/runner.hpp"
#include "scenario/test_scene.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Far past any stack: a recursive walk of this crashes.
constexpr int kDepth = 50000;

std::string deep_array() {
  return std::string(kDepth, '[') + std::string(kDepth, ']');
}

std::string deep_object() {
  std::string out;
  for (int i = 0; i < kDepth; ++i) out += "{\"a\":";
  return out + "1" + std::string(kDepth, '}');
}

// What each path said about the text; `folder` holds nothing else.
using Path = std::function<std::string(const std::string& text, const fs::path& folder)>;

std::string content_file(const std::string& text, const fs::path& folder) {
  std::ofstream(folder / "levels.json") << text;
  try {
    stv::read_content_file(folder / "levels.json", "content/levels.json");
  } catch (const stv::ContentError& e) {
    return e.what();
  }
  return "accepted";
}

std::string content_line(const std::string& text, const fs::path&) {
  register_test_types();
  scenario::RunOptions options;
  options.scenes = register_test_scenes;
  options.content_dir = fs::path(STV_SOURCE_DIR) / "content";
  std::ostringstream out;
  const scenario::ScriptResult r =
      scenario::run_script_text("content levels.json /jump/0/coinReward = " + text + "\nload MainMenu\n",
                                "t.scn", GameContent{}, options, out);
  return r.where + ": " + r.message;
}

std::string remote_values(const std::string& text, const fs::path&) {
  stv::Log log;
  stv::parse_remote_config("{\"Live_Version\": " + text + "}", "remote-config.json", log);
  return log.lines().empty() ? "accepted" : log.lines().back().text;
}

std::string key_file(const std::string& text, const fs::path& folder) {
  std::ofstream(folder / "keys.json") << "{\"keys\": {\"Jump\": " << text << "}}";
  std::vector<std::string> problems;
  desktop_player::KeyBindings::load(folder, problems);
  return problems.empty() ? "accepted" : problems.front();
}

TEST(JsonNesting, EveryPathStopsADeepValueWithItsSource) {
  const struct {
    const char* name;
    Path path;
    const char* source;  // how the message names where the value came from
  } paths[] = {
      {"content file", content_file, "content/levels.json: "},
      {"content line", content_line, "t.scn:1: "},
      {"remote values", remote_values, "remote-config.json: "},
      {"keys.json", key_file, "keys.json: "},
  };
  for (const auto& p : paths) {
    for (const std::string& text : {deep_array(), deep_object()}) {
      SCOPED_TRACE(std::string(p.name) + (text[0] == '[' ? ", arrays" : ", objects"));
      const test_support::TempFolder folder;
      const std::string said = p.path(text, folder.path());
      EXPECT_NE(said.find(p.source), std::string::npos) << said;
      EXPECT_NE(said.find("nested deeper than 64 levels"), std::string::npos) << said;
    }
  }
}

}  // namespace
