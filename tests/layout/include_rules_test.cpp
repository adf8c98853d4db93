// The include rules hold for src/, and the check finds each kind of break in a small tree of its own.
#include "include_rules.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace {

using Tree = std::map<std::string, std::string>;  // file -> text

// Puts the messages in one string, one to a line and empty for none. Comparing it with ""
// therefore checks that nothing was found and, on a failure, prints what was.
std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

// Runs the reader and the rules together over real files, so a case covers the path from text on
// disk to message. Headers that are included need not exist: kLayered names
// platform/desktop/window.hpp without writing it, because the rules look at the written path and
// never open the target.
std::vector<std::string> check(const Tree& tree) {
  test_support::TempFolder root;
  // The writing order has no effect on the result, since read_includes sorts the files by path.
  for (const auto& [file, text] : tree) root.write(file, text);
  // The messages are strings of their own and refer neither to the folder nor to the list of
  // includes, so they outlive both.
  return layout::check_includes(layout::read_includes(root.path()));
}

// A tree that keeps every rule: the game over the platform, and over the game one game state, the scenario
// runner, the desktop player and the command line, each over the ones below it.
const Tree kLayered{
    {"platform/engine/engine.hpp", "#pragma once\n#include <vector>\n"},
    {"platform/physics/world.cpp",
     "#include \"platform/engine/engine.hpp\"\n#include <btBulletDynamicsCommon.h>\n"
     "#include \"platform/physics/detail/world_impl.hpp\"\n"},
    {"platform/physics/detail/world_impl.hpp",
     "#pragma once\n#include <btBulletDynamicsCommon.h>\n#include \"platform/engine/engine.hpp\"\n"},
    {"platform/prefs/store.cpp", "#include <sqlite3.h>\n#include \"platform/engine/engine.hpp\"\n"},
    {"core/controller.hpp",
     "#pragma once\n#include \"platform/engine/engine.hpp\"\n#include \"ads/facade.hpp\"\n"},
    {"ads/facade.hpp", "#pragma once\n  #  include \"platform/engine/engine.hpp\"\n"},
    {"app/main/main.cpp", "#include <CLI/CLI.hpp>\n#include \"core/controller.hpp\"\n"},
    {"platform/desktop/window.cpp",
     "#include <SDL.h>\n#include <epoxy/gl.h>\n#include <png.h>\n#include <imgui.h>\n"
     "#include \"platform/engine/engine.hpp\"\n"},
    {"session/game_session.hpp", "#pragma once\n#include \"core/controller.hpp\"\n"},
    {"scenario/runner.cpp", "#include \"session/game_session.hpp\"\n#include \"core/controller.hpp\"\n"},
    {"desktop_player/play.cpp",
     "#include \"platform/desktop/window.hpp\"\n#include \"scenario/runner.hpp\"\n"
     "#include \"session/game_session.hpp\"\n"},
    {"app/cli.cpp",
     "#include <CLI/CLI.hpp>\n#include \"desktop_player/play.hpp\"\n#include \"scenario/runner.hpp\"\n"},
    // The game asks for a service by its interface; the game state chooses the simulation.
    {"platform/sdk/primary_ads.hpp", "#pragma once\n#include \"platform/engine/engine.hpp\"\n"},
    {"platform/sim/primary_ads.hpp", "#pragma once\n#include \"platform/sdk/primary_ads.hpp\"\n"},
    {"ads/brain.cpp", "#include \"platform/sdk/primary_ads.hpp\"\n"},
    {"session/game_session.cpp",
     "#include \"platform/sim/primary_ads.hpp\"\n#include \"core/controller.hpp\"\n"},
    {"scenario/conditions.cpp", "#include \"platform/sim/primary_ads.hpp\"\n"},
    {"platform/render/advert_view.cpp", "#include \"platform/sim/primary_ads.hpp\"\n"},
};

// Applies the rules to the real sources, so a new include that breaks the layering fails here with
// the message that explains the rule.
TEST(IncludeRules, SourcesKeepTheLayering) {
  // STV_SOURCE_DIR has to be a string literal, as it is joined to "/src" by writing the two side
  // by side.
  const auto includes = layout::read_includes(STV_SOURCE_DIR "/src");
  // A folder without sources would give no includes and so no problems, and the test would pass
  // without checking anything. The lower bound rules that out, and ASSERT stops before the empty
  // comparison.
  ASSERT_GT(includes.size(), 100u) << "the sources were not found";
  EXPECT_EQ(joined(layout::check_includes(includes)), "");
}

TEST(IncludeRules, ReadsEveryIncludeWithItsPlace) {
  test_support::TempFolder root;
  root.write("core/a.cpp",
             "// #include \"nothing.hpp\" in a comment is not read: it does not start the line\n"
             "#include \"core/a.hpp\"\n\n  #  include <vector>\n");
  // Holds a well-formed include line, so only the .txt ending can keep it out of the result.
  root.write("core/notes.txt", "#include \"core/ignored.hpp\"\n");
  const auto includes = layout::read_includes(root.path());
  // ASSERT, because the checks below index both entries.
  ASSERT_EQ(includes.size(), 2u);
  EXPECT_EQ(includes[0].file, "core/a.cpp");
  EXPECT_EQ(includes[0].line, 2);
  EXPECT_EQ(includes[0].target, "core/a.hpp");
  EXPECT_FALSE(includes[0].angled);
  EXPECT_EQ(includes[1].line, 4);
  // The name alone; the brackets survive only as the angled flag.
  EXPECT_EQ(includes[1].target, "vector");
  EXPECT_TRUE(includes[1].angled);
}

// Lays a small change over the tree that keeps all rules and expects exactly one message.
// Demanding one, not at least one, also shows that a break does not set off a second rule.
TEST(IncludeRules, EachBreakIsFoundAndPlaced) {
  struct Case {
    // Printed with a failure to tell which case it was.
    const char* what;
    // Files laid over kLayered: a new path adds a file, while a path already there replaces its
    // whole text, including the allowed includes it had.
    Tree extra;
    // Empty means that no message may appear. Otherwise each part must occur somewhere in the
    // message, which leaves the rest of the wording free to change.
    std::vector<std::string> expected;  // parts of the one message
  };
  const std::vector<Case> cases{
      {"the layered tree itself", {}, {}},
      {"platform including the game",
       {{"platform/ui/text.cpp", "#include <string>\n#include \"core/controller.hpp\"\n"}},
       {"src/platform/ui/text.cpp:2 includes \"core/controller.hpp\"",
        "platform/ includes nothing from the game"}},
      {"a game folder including SQLite",
       {{"core/save.cpp", "#include <sqlite3.h>\n"}},
       {"src/core/save.cpp:1 includes <sqlite3.h>", "reaches SQLite only through platform/"}},
      {"a game folder including Bullet",
       {{"vehicle/car.cpp", "#include \"platform/engine/engine.hpp\"\n#include <BulletDynamics/btCar.h>\n"}},
       {"src/vehicle/car.cpp:2", "reaches Bullet"}},
      {"a game folder including the JSON library",
       {{"scenes/loader.cpp", "#include <nlohmann/json.hpp>\n"}},
       {"reaches nlohmann"}},
      {"a game folder including the command-line library",
       {{"menus/menu.cpp", "#include <CLI/CLI.hpp>\n"}},
       {"src/menus/menu.cpp:1", "reaches CLI11"}},
      {"the executable including SQLite", {{"app/prefs.cpp", "#include <sqlite3.h>\n"}}, {"reaches SQLite"}},
      {"the executable including the window library",
       {{"desktop_player/play.cpp", "#include \"platform/desktop/window.hpp\"\n#include <SDL.h>\n"}},
       {"src/desktop_player/play.cpp:2 includes <SDL.h>",
        "only platform/desktop/ uses SDL2; desktop_player/ reaches it through platform/desktop/'s own "
        "headers"}},
      {"another platform folder including OpenGL",
       {{"platform/render/draw.cpp", "#include <epoxy/gl.h>\n"}},
       {"src/platform/render/draw.cpp:1",
        "only platform/desktop/ uses OpenGL; platform/render/ runs without a window"}},
      {"a game folder including the text library",
       {{"menus/label.cpp", "#include <SDL_ttf.h>\n"}},
       {"only platform/desktop/ uses SDL2"}},
      {"the engine including the picture library",
       {{"platform/engine/shot.cpp", "#include <png.h>\n"}},
       {"only platform/desktop/ uses libpng"}},
      {"a game folder including the debug interface",
       {{"core/debug.cpp", "#include <imgui_impl_sdl2.h>\n"}},
       {"only platform/desktop/ uses Dear ImGui"}},
      {"a game folder including the debug interface's backend",
       {{"core/debug.cpp", "#include <backends/imgui_impl_sdl.h>\n"}},
       {"src/core/debug.cpp:1 includes <backends/imgui_impl_sdl.h>",
        "only platform/desktop/ uses Dear ImGui"}},
      {"a game folder including the desktop player's window",
       {{"menus/menu.cpp",
         "#include \"platform/engine/engine.hpp\"\n#include \"platform/desktop/window.hpp\"\n"}},
       {"src/menus/menu.cpp:2 includes \"platform/desktop/window.hpp\"",
        "only the desktop player in desktop_player/ includes platform/desktop/"}},
      {"a game folder including a simulation",
       {{"ads/brain.cpp",
         "#include \"platform/sdk/primary_ads.hpp\"\n#include \"platform/sim/primary_ads.hpp\"\n"}},
       {"src/ads/brain.cpp:2 includes \"platform/sim/primary_ads.hpp\"",
        "ads/ reaches the platform's services through their interfaces", "include platform/sim/"}},
      {"a game folder's header including the simulations' chooser",
       {{"scenes/scene_list.hpp", "#pragma once\n#include \"platform/sim/simulations.hpp\"\n"}},
       {"src/scenes/scene_list.hpp:2", "scenes/ reaches the platform's services through their interfaces"}},
      {"another platform folder including the desktop player's renderer",
       {{"platform/render/view.cpp", "#include \"platform/desktop/gl_renderer.hpp\"\n"}},
       {"src/platform/render/view.cpp:1",
        "only the desktop player in desktop_player/ includes platform/desktop/"}},
      {"a game folder including a detail/ header",
       {{"vehicle/car.cpp", "#include \"platform/physics/detail/world_impl.hpp\"\n"}},
       {"src/vehicle/car.cpp:1 includes \"platform/physics/detail/world_impl.hpp\"",
        "a detail/ header is private to platform/physics/"}},
      {"another platform folder including a detail/ header",
       {{"platform/vehicles/wheel.cpp", "#include \"platform/physics/detail/world_impl.hpp\"\n"}},
       {"src/platform/vehicles/wheel.cpp:1", "private to platform/physics/"}},
      {"the executable including a game folder's detail/ header",
       {{"core/detail/state.hpp", "#pragma once\n"},
        {"desktop_player/play.cpp", "#include \"core/detail/state.hpp\"\n"}},
       {"src/desktop_player/play.cpp:1", "private to core/"}},
      {"a game folder including the game state",
       {{"core/boot.cpp",
         "#include \"platform/engine/engine.hpp\"\n#include \"session/game_session.hpp\"\n"}},
       {"src/core/boot.cpp:2 includes \"session/game_session.hpp\"",
        "core/ is game code: it includes nothing of the program over it"}},
      {"the game state including the scenario runner",
       {{"session/game_session.cpp",
         "#include \"session/game_session.hpp\"\n#include \"scenario/runner.hpp\"\n"}},
       {"src/session/game_session.cpp:2 includes \"scenario/runner.hpp\"",
        "session/ is what any front end links"}},
      {"the game state including the desktop player",
       {{"session/game_session.cpp", "#include \"desktop_player/play.hpp\"\n"}},
       {"src/session/game_session.cpp:1", "session/ is what any front end links"}},
      {"the game state including the command line",
       {{"session/game_session.cpp", "#include \"app/cli.hpp\"\n"}},
       {"src/session/game_session.cpp:1", "session/ is what any front end links"}},
      {"the game state including the command-line library",
       {{"session/game_session.cpp", "#include <CLI/CLI.hpp>\n"}},
       {"src/session/game_session.cpp:1", "reaches CLI11"}},
      {"the scenario runner including the desktop player",
       {{"scenario/runner.cpp",
         "#include \"session/game_session.hpp\"\n#include \"desktop_player/play.hpp\"\n"}},
       {"src/scenario/runner.cpp:2 includes \"desktop_player/play.hpp\"", "scenario/ runs headless"}},
      {"the scenario runner including the command line",
       {{"scenario/runner.cpp", "#include \"app/cli.hpp\"\n"}},
       {"src/scenario/runner.cpp:1", "scenario/ runs headless"}},
      {"the scenario runner including the desktop player's window",
       {{"scenario/runner.cpp", "#include \"platform/desktop/window.hpp\"\n"}},
       {"src/scenario/runner.cpp:1",
        "only the desktop player in desktop_player/ includes platform/desktop/"}},
      {"the scenario runner including the window library",
       {{"scenario/runner.cpp", "#include <SDL.h>\n"}},
       {"src/scenario/runner.cpp:1", "only platform/desktop/ uses SDL2; scenario/ runs without a window"}},
      {"the desktop player including the command line",
       {{"desktop_player/keys.cpp", "#include \"app/cli.hpp\"\n"}},
       {"src/desktop_player/keys.cpp:1 includes \"app/cli.hpp\"",
        "desktop_player/ runs without the command line"}},
      {"the command line including the window library",
       {{"app/cli.cpp", "#include <SDL.h>\n"}},
       {"src/app/cli.cpp:1",
        "only platform/desktop/ uses SDL2; app/ reaches it through platform/desktop/'s own headers"}},
      {"two game folders including each other",
       {{"ads/brain.cpp", "#include \"ads/facade.hpp\"\n#include \"core/controller.hpp\"\n"}},
       {"folders include each other: ads -> core -> ads",
        "src/ads/brain.cpp:2 includes \"core/controller.hpp\"",
        "src/core/controller.hpp:3 includes \"ads/facade.hpp\""}},
      {"three folders in a loop",
       {{"ads/brain.cpp", "#include \"menus/menu.hpp\"\n"},
        {"menus/menu.hpp", "#include \"core/controller.hpp\"\n"}},
       {"folders include each other: ads -> menus -> core -> ads"}},
      {"two platform folders including each other",
       {{"platform/engine/log.cpp", "#include \"platform/prefs/store.hpp\"\n"},
        {"platform/prefs/store.hpp", "#include \"platform/engine/engine.hpp\"\n"}},
       {"folders include each other: platform/engine -> platform/prefs -> platform/engine"}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the files of one break don't reach the next.
    Tree tree = kLayered;
    // Assignment through [] replaces the text of a file that exists; insert would keep the old
    // one. The case of ads and core including each other needs this, since kLayered has an
    // ads/brain.cpp already.
    for (const auto& [file, text] : c.extra) tree[file] = text;
    // Any problem in kLayered itself would add to the count of the cases below, which is why the
    // unchanged tree is the first case.
    const std::vector<std::string> problems = check(tree);
    // The case without a break ends here; the check for exactly one message would fail on it.
    if (c.expected.empty()) {
      EXPECT_EQ(joined(problems), "") << c.what;
      continue;
    }
    // Guards problems[0] below. ASSERT leaves the whole test, so the cases after a wrong count are
    // not run. The count also shows that a refused include makes no edge: scenario already
    // includes session, yet session including scenario gives the layer message alone and no loop
    // beside it.
    ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << joined(problems);
    // EXPECT goes on after a miss, so one run lists all the parts that are absent from the
    // message.
    for (const std::string& part : c.expected)
      EXPECT_NE(problems[0].find(part), std::string::npos) << c.what << ": no \"" << part << "\" in\n"
                                                           << problems[0];
  }
}

}  // namespace
