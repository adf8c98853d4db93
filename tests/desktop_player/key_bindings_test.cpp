/*
 * Checks how key and pad bindings are looked up, overridden from JSON text and loaded from a save
 * folder. A KeyBindings built with no arguments holds the defaults; parse lays the accepted
 * entries over them and reports refused ones through the caller's vector, and load does the same
 * with a folder's keys.json. The tests read results both ways, from a name to its action and from
 * an action to its names, because moving a key has to change both.
 */
#include "desktop_player/key_bindings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace {

using A = desktop_player::PlayerAction;

TEST(KeyBindings, DefaultsCoverTheKeyboardAndThePad) {
  const desktop_player::KeyBindings b;
  struct Case {
    const char* name;
    // Picks the lookup, since the two devices have separate names: "A" steers left on the keyboard
    // but jumps on the pad.
    bool pad;
    // Empty when the name is bound to nothing on that device, as with the keyboard's "Escape"
    // asked of the pad.
    std::optional<A> action;
  } cases[] = {
      {"Up", false, A::Throttle},
      {"W", false, A::Throttle},
      {"Down", false, A::Brake},
      {"S", false, A::Brake},
      {"Left", false, A::Left},
      {"A", false, A::Left},
      {"Right", false, A::Right},
      {"D", false, A::Right},
      {"Space", false, A::Handbrake},
      {"LeftShift", false, A::Nos},
      {"RightShift", false, A::Nos},
      {"J", false, A::Jump},
      {"E", false, A::EnterExit},
      {"R", false, A::Reset},
      {"Escape", false, A::Back},
      {"P", false, A::Pause},
      {"F1", false, std::nullopt},
      {"Q", false, std::nullopt},
      {"A", true, A::Jump},
      {"B", true, A::Handbrake},
      {"X", true, A::Nos},
      {"Y", true, A::EnterExit},
      {"Start", true, A::Pause},
      {"Back", true, A::Back},
      {"LeftShoulder", true, A::Reset},
      {"DpadUp", true, A::Throttle},
      {"Escape", true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.pad ? b.pad_action(c.name) : b.key_action(c.name), c.action)
        << c.name << (c.pad ? " (pad)" : "");
}

TEST(KeyBindings, FileReplacesWhatItNamesAndTakesItsKeysFromOtherActions) {
  std::vector<std::string> problems;
  // An entry may be a list or a single string. An empty list is valid too and leaves its action
  // without a key.
  const desktop_player::KeyBindings b = desktop_player::KeyBindings::parse(
      R"({"keys": {"jump": ["W", "Return"], "reset": [], "nos": "F12"}, "pad": {"reset": "A"}})", "keys.json",
      problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(b.key_action("W"), A::Jump);
  EXPECT_EQ(b.key_action("Return"), A::Jump);
  // Naming an action replaces its whole default list rather than adding to it, so J no longer
  // jumps.
  EXPECT_EQ(b.key_action("J"), std::nullopt);
  EXPECT_EQ(b.keys(A::Throttle), std::vector<std::string>{"Up"});  // W left it
  EXPECT_EQ(b.keys(A::Reset), std::vector<std::string>{});
  EXPECT_EQ(b.key_action("LeftShift"), std::nullopt);
  EXPECT_EQ(b.pad_action("A"), A::Reset);
  // Reset took jump's only pad button, and jump gets no substitute.
  EXPECT_EQ(b.pad_buttons(A::Jump), std::vector<std::string>{});
  // The help shows what is in force.
  const std::string help = b.help();
  EXPECT_NE(help.find("W / Return"), std::string::npos) << help;
  EXPECT_NE(help.find("(A)"), std::string::npos) << help;
  // The spaces keep the search from matching a J inside a word.
  EXPECT_EQ(help.find(" J "), std::string::npos) << help;
}

TEST(KeyBindings, ProblemsNameTheFileAndThePlaceAndLeaveTheDefaults) {
  struct Case {
    const char* text;
    std::vector<std::string> problems;
  } cases[] = {
      {R"({"keys": {"jumpp": "K"}})",
       {"k.json: /keys/jumpp: unknown action \"jumpp\" (did you mean jump?); the actions are throttle, "
        "brake, "
        "left, right, handbrake, nos, jump, enter-exit, reset, pause, back"}},
      {R"({"keys": {"jump": ["K", "Spcae"]}})", {"k.json: /keys/jump/1: unknown key \"Spcae\""}},
      {R"({"keys": {"jump": 3}})", {"k.json: /keys/jump: expected a key name, got 3"}},
      {R"({"keys": {"jump": [["K"]]}})", {"k.json: /keys/jump/0: expected a key name, got an array"}},
      {R"({"keys": {"jump": "F1"}})", {"k.json: /keys/jump: F1 is kept for the debug overlay"}},
      {R"({"pad": {"jump": "Z"}})", {"k.json: /pad/jump: unknown pad button \"Z\""}},
      {R"({"keys": {"reset": "K", "jump": "K"}})", {"k.json: /keys/jump: \"K\" is already bound to reset"}},
      {R"({"keys": ["J"]})", {"k.json: /keys: expected an object of actions, got an array"}},
      {R"({"keyz": {}})", {"k.json: /keyz: unknown member \"keyz\" (\"keys\" or \"pad\")"}},
      {R"(["J"])", {"k.json: top level: expected an object with \"keys\" and \"pad\", got an array"}},
      {"{\"keys\": {\"jump\": \"K\",}", {"k.json: line 1, column 23: syntax error"}},
      // What the file holds is escaped and cut, so it cannot act on the terminal or flood it.
      {R"({"keys": {"jump": "\u001b[2J\u0007\u0000K"}})",
       {"k.json: /keys/jump: unknown key \"\\u001b[2J\\u0007\\u0000K\""}},
      {R"({"pad": {"jump": "\u009bZ"}})", {"k.json: /pad/jump: unknown pad button \"\\u009bZ\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const desktop_player::KeyBindings b = desktop_player::KeyBindings::parse(c.text, "k.json", problems);
    // Stops here on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(problems.size(), c.problems.size()) << c.text;
    // Only the start of each message is compared, so the syntax error case fixes the place (column
    // 23, the brace after the trailing comma) but not the wording that follows.
    for (size_t i = 0; i < problems.size(); ++i)
      EXPECT_EQ(problems[i].substr(0, c.problems[i].size()), c.problems[i]) << c.text << "\n" << problems[i];
    // What a problem concerns keeps its defaults.
    EXPECT_EQ(b.keys(A::Jump), std::vector<std::string>{"J"}) << c.text;
    // Checked for keyboard cases as well, so a problem in one section must not disturb the other.
    EXPECT_EQ(b.pad_buttons(A::Jump), std::vector<std::string>{"A"}) << c.text;
  }
  std::vector<std::string> huge;
  // An unknown action name of 4194304 bytes: the message has to stay short yet still tell the full
  // length.
  desktop_player::KeyBindings::parse("{\"keys\": {\"" + std::string(1 << 22, 'j') + "\": \"K\"}}", "k.json",
                                     huge);
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_LT(huge[0].size(), 1000u);
  EXPECT_NE(huge[0].find("jjj\"... (4194304 bytes)"), std::string::npos) << huge[0].substr(0, 300);
  // A good entry beside a bad one still applies.
  std::vector<std::string> problems;
  // Refusal is per entry: "?" is no key, but reset still moves to K.
  const desktop_player::KeyBindings b =
      desktop_player::KeyBindings::parse(R"({"keys": {"jump": "?", "reset": "K"}})", "k.json", problems);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(b.key_action("K"), A::Reset);
}

TEST(KeyBindings, LoadReadsTheSaveFoldersFileWhenThereIsOne) {
  test_support::TempFolder temp;
  // Shared by the three loads and not cleared between them, so the final count of one also shows
  // that the earlier loads added nothing.
  std::vector<std::string> problems;
  // No keys.json exists yet, which gives the defaults without a problem.
  EXPECT_EQ(desktop_player::KeyBindings::load(temp.path(), problems).key_action("J"), A::Jump);
  EXPECT_EQ(problems, std::vector<std::string>{});
  temp.write("keys.json", R"({"keys": {"jump": "K"}})");
  EXPECT_EQ(desktop_player::KeyBindings::load(temp.path(), problems).key_action("K"), A::Jump);
  EXPECT_EQ(problems, std::vector<std::string>{});
  temp.write("keys.json", R"({"keys": {"jump": 1}})");
  // Back to J, not the K of the previous load: the refused entry falls back to the defaults, not
  // to earlier bindings.
  EXPECT_EQ(desktop_player::KeyBindings::load(temp.path(), problems).key_action("J"), A::Jump);
  ASSERT_EQ(problems.size(), 1u);
  // Load puts the file's full path in front of the message, where parse uses the name it is given.
  EXPECT_EQ(problems[0], (temp / "keys.json").string() + ": /keys/jump: expected a key name, got 1");
}

}  // namespace
