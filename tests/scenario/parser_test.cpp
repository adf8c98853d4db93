/*
 * Checks how script text turns into commands or into one located error, without running a game.
 * Much of the weight is in a table of bad lines, which one loop wraps in a small script and
 * compares on line, column and whole message. The good paths go the other way: a script is parsed
 * once, then its commands are unpacked with std::get, sometimes twice, because a command such as
 * an expect holds its condition in a variant of its own. The tests share nothing but the constant
 * table, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "scenario/script_lexer.hpp"
#include "scenario/script_parser.hpp"

using namespace scenario;

namespace {

// One rejected line and its report. The column counts from 1 and points at the word at fault: in
// "tap A B" the B is the seventh character, so 7. When something is missing it points just past
// the end, so the three letters of "tap" give 4.
struct BadLine {
  const char* line;
  int column;
  const char* message;
};

// Messages are compared whole, so new wording, or a new name in a parser's list of conditions,
// keys or scenes, needs the same edit here. Some rows stand next to a near twin to pin which check
// speaks: "frames x" has no number while "frames -1" has one out of range, and "wait 5" earns the
// hint about units that "wait 1h30x" does not. Limits apply to the sum, so 30d1s is refused
// although 30d is the limit. A command that cannot follow "at" is blamed on column 1, the at
// itself.
const BadLine kBadLines[] = {
    {"tapp PlayBtn", 1, "unknown command \"tapp\" (did you mean \"tap\"?)"},
    {"frobnicate", 1, "unknown command \"frobnicate\""},
    {"\"tap\" PlayBtn", 1, "a command cannot be quoted"},
    {"tap", 4, "tap: missing OBJECT"},
    {"tap A B", 7, "tap: unexpected argument \"B\""},
    {"say \"hello", 5, "unterminated quote"},
    {"say \"a\\n\"", 7, "only \\\" and \\\\ may follow a backslash in quotes"},
    {"say \"a\"b", 8, "expected a blank after the closing quote"},
    {"say a\"b\"", 6, "a quote inside a word"},
    {"wait 5", 6,
     "wait: expected a duration such as 2s, 500ms or 1h30m for DURATION, got \"5\" (a duration needs a "
     "unit: ms, s, m, h or d)"},
    {"wait 1h30x", 6, "wait: expected a duration such as 2s, 500ms or 1h30m for DURATION, got \"1h30x\""},
    {"wait -2s", 6, "wait: expected a duration such as 2s, 500ms or 1h30m for DURATION, got \"-2s\""},
    {"wait-until scene MainMenu max 10", 31,
     "wait-until: expected a duration such as 2s, 500ms or 1h30m for DURATION of max, got \"10\" (a duration "
     "needs a "
     "unit: ms, s, m, h or d)"},
    {"wait-until scene MainMenu max", 30, "wait-until: missing DURATION after max"},
    {"frames x", 8, "frames: expected a whole number for N, got \"x\""},
    {"frames -1", 8, "frames: N must be 0..100000000, got -1"},
    {"fps 1", 5, "fps: N must be 3..1000, got 1"},
    {"seed 4294967296", 6, "seed: expected a whole number for N, got \"4294967296\""},
    {"platform ios", 10, "platform: expected android or desktop, got \"ios\""},
    {"slide Volume 0,5", 14, "slide: expected a number for VALUE, got \"0,5\" (numbers use a dot)"},
    {"pref set coins long 5", 16, "pref: expected int, float or string, got \"long\""},
    {"pref set coins int 5.5", 20, "pref: expected a whole number for VALUE, got \"5.5\""},
    {"pref set coins", 15, "pref: missing TYPE (int, float or string)"},
    {"ads primary fill banners", 18,
     "ads: expected banner, interstitial, rewarded, rewarded-interstitial, app-open or all, got \"banners\""},
    {"ads secondary nofill banner", 22, "ads: expected interstitial, rewarded or all, got \"banner\""},
    {"ads viewer watch", 12, "ads: expected complete, skip or fail, got \"watch\""},
    {"ads close never", 11, "ads: expected auto or viewer, got \"never\""},
    {"clock set \"2026-02-30 12:00:00\"", 11,
     "clock: expected a date-time \"YYYY-MM-DD HH:MM:SS\", got \"2026-02-30 12:00:00\""},
    {"load Garage", 6,
     "load: unknown scene \"Garage\" (scenes: Splash, MainMenu, PlayerSelection, LevelSelection, Gameplay)"},
    {"key down enter", 10,
     "key: unknown key \"enter\" (back, escape, left-alt, left-control, up, down, left, right, w, a, s, d, "
     "space, shift, left-shift)"},
    {"at 5", 5, "at: missing the line to run at frame 5"},
    {"at x tap A", 4, "at: expected a whole number for FRAME, got \"x\""},
    {"at 5 wait 1s", 1, "at: wait cannot run at a frame"},
    {"expect state-hash 12ab", 19,
     "expect: expected 16 hexadecimal digits (0-9, a-f) for the state hash, got \"12ab\""},
    {"axis Sideways 1", 6,
     "axis: unknown axis \"Sideways\" (\"Horizontal\", \"Vertical\", \"Mouse X\", \"Mouse Y\", \"Mouse "
     "ScrollWheel\")"},
    {"drive", 6, "drive: expected at least one of throttle, brake, steer, handbrake, nos with its value"},
    {"drive throttle 1.5", 16, "drive: throttle must be 0..1, got 1.5"},
    {"drive steer -1 steer 1", 16, "drive: steer is given twice"},
    {"drive-to", 9, "drive-to: missing OBJECT"},
    {"drive-to Spot within 0.1", 22, "drive-to: D must be 0.5..1000, got 0.1"},
    {"drive-to Spot max 90", 19,
     "drive-to: expected a duration such as 2s, 500ms or 1h30m for DURATION of max, got \"90\" (a duration "
     "needs a unit: ms, s, m, h or d)"},
    {"drive-to Spot max 1m within 3", 22, "drive-to: unexpected argument \"within\""},
    {"at 5 drive-to Spot", 1, "at: drive-to cannot run at a frame"},
    {"call GameController", 6,
     "expected TARGET.OPERATION (Type.OPERATION or OBJECT:Type.OPERATION), got \"GameController\""},
    {"set SaveData.Coins five", 20,
     "expected a value (an integer, a number, true, false or a quoted text), got \"five\""},
    {"set SaveData.Coins 99999999999", 20, "99999999999 does not fit a 32-bit integer"},
    {"tap @Ads[x]", 5, "expected @Type, @Type[N] or @player, got \"@Ads[x]\""},
    {"tap HUD//Pause", 5, "empty name in the object path \"HUD//Pause\""},
    {"expect scen MainMenu", 8,
     "expect: unknown condition \"scen\" (scene, active, inactive, exists, gone, text, fill, alpha, color, "
     "value, interactable, not-interactable, near, pref, TARGET.FIELD, timescale, game-timescale, "
     "time-holds, "
     "event, no-event, events, log, no-log, log-order, sound, ad shown, banner, url, intent, position, "
     "speed, "
     "kinematic, dynamic, consent, state-hash)"},
    {"expect text Timer_txt < \"01:04\"", 23,
     "expect: expected a comparison (==, != or contains), got \"<\""},
    {"expect fill Bar contains 1", 17,
     "expect: expected a comparison (==, !=, <, <=, >, >=), got \"contains\""},
    {"expect color Title != 1 1 1 1", 20, "expect: colours compare with ==, got \"!=\""},
    {"expect color Title == 1 1 1", 28, "expect: missing A"},
    {"expect event Car_Enter count -1", 30, "expect: N of count must be 0..1000000, got -1"},
    {"expect ad shown banner", 17,
     "expect: expected interstitial, rewarded, rewarded-interstitial, app-open, secondary-interstitial or "
     "secondary-rewarded, got \"banner\""},
    {"expect pref coins", 18, "expect: missing OP"},
    {"teleport @player 1 2", 21, "teleport: missing Z"},
    {"collide A B fast", 13, "collide: expected a number for SPEED, got \"fast\""},
    // Runs of frames stop at 30 days, so no line can run for ever.
    {"wait 1000000d", 6, "wait: DURATION 1000000d is longer than the limit of 30d"},
    {"wait 99999999999999999999d", 6, "wait: DURATION 99999999999999999999d is longer than the limit of 30d"},
    {"wait 30d1s", 6, "wait: DURATION 30d1s is longer than the limit of 30d"},
    {"wait-until scene Gameplay max 100000d", 31,
     "wait-until: DURATION of max 100000d is longer than the limit of 30d"},
    {"ads load-delay 31d", 16, "ads: DURATION 31d is longer than the limit of 30d"},
    {"clock advance 4000d", 15, "clock: DURATION 4000d is longer than the limit of 3660d"},
    {"expect banner top shown", 15, "expect: expected left, right or medium, got \"top\""},
    {"expect position @player 1 2 3", 25, "expect: expected near, got \"1\""},
    {"expect position @player near 1 2 3 within", 42, "expect: missing D"},
    {"expect pref coins is number", 22, "expect: expected int, float or string, got \"number\""},
    {"expect consent status maybe", 23,
     "expect: expected unknown, not-required, required or obtained, got \"maybe\""},
    {"consent update fail 2", 22, "consent: missing \"MESSAGE\""},
    {"remote unset", 13, "remote: missing KEY"},
    {"content level.json /jump = 1", 9,
     "content: unknown content file \"level.json\" (app.json, levels.json, scenes.json, vehicles.json, "
     "wheel.json, pets.json, world.json, ads.json, look.json, ui_layout.json, captions.json)"},
    {"content levels.json jump = 1", 21,
     "content: expected a JSON pointer such as /jump/0/reward, got \"jump\""},
    {"content levels.json /jump 1", 27, "content: expected = after the pointer, got \"1\""},
    {"content levels.json /jump =", 28, "content: missing JSON after ="},
    {"content levels.json /jump", 26, "content: missing = JSON"},
};

// content and no-ads shape the game before it starts, so they come first.
TEST(Parser, ContentAndNoAdsComeBeforeTheGameStarts) {
  // Two lines, three starts and both orders make twelve parses. boot, load and restart are tried
  // separately because any one of them ends the stretch where content and no-ads are allowed.
  for (const char* line : {"content app.json /version = \"2.0\"", "no-ads"}) {
    for (const char* start : {"boot", "load MainMenu", "restart"}) {
      ParseResult r = parse_script(std::string(line) + "\n" + start + "\n", "x.scn");
      EXPECT_FALSE(r.error) << line << " before " << start;
      // The two leading blanks show that the column is counted in the line as written, indentation
      // included, which gives 3 below.
      r = parse_script(std::string(start) + "\n  " + line + "\n", "x.scn");
      // An ASSERT, since the checks after it read through r.error, which is empty when the parse
      // succeeds.
      ASSERT_TRUE(r.error) << line << " after " << start;
      EXPECT_EQ(r.error->line, 2);
      EXPECT_EQ(r.error->column, 3);
      EXPECT_NE(r.error->message.find("must come before the first boot, load or restart"), std::string::npos);
    }
  }
  // The JSON is the rest of the line as written, quotes and blanks kept, the comment not.
  ParseResult r = parse_script("content levels.json /jump/0 = {\"a\": [1, \"x y\"]}  # note\n", "x.scn");
  ASSERT_FALSE(r.error) << r.error->message;
  // std::get throws when the command is of another kind and at(0) throws when no line was read, so
  // a wrong parse fails the test here.
  const auto& edit = std::get<ContentEdit>(r.script.lines.at(0).command);
  EXPECT_EQ(edit.file, "levels.json");
  EXPECT_EQ(edit.pointer, "/jump/0");
  // The blanks inside the JSON survive, while the two before the # go with the comment.
  EXPECT_EQ(edit.json, "{\"a\": [1, \"x y\"]}");
}

TEST(Parser, BadLinesAreReportedWithLineColumnAndReason) {
  for (const BadLine& b : kBadLines) {
    ParseResult r = parse_script(std::string("# header\n\n") + b.line + "\nboot\n", "x.scn");
    // A row that parses after all ends the loop here, while a wrong column or message below is
    // noted and the loop goes on to the next row.
    ASSERT_TRUE(r.error.has_value()) << b.line;
    EXPECT_EQ(r.error->line, 3) << b.line;
    EXPECT_EQ(r.error->column, b.column) << b.line;
    EXPECT_EQ(r.error->message, b.message) << b.line;
  }
}

TEST(Parser, ReadsArgumentsIntoTheirTypes) {
  // Thirteen source lines go in. The twelfth holds just a carriage return and the last ends in
  // one, so this also covers files with CRLF line ends.
  ParseResult r = parse_script(
      "seed 7   # comment\n"
      "  wait 1h30m\n"
      "wait-until text \"HUD/Timer txt\" == \"01:04\" max 500ms\n"
      "tap! @Button[2]\n"
      "call Canvas/Menu:MainMenu.controlSet 2\n"
      "set SaveData.Coins -5\n"
      "expect GameController.LevelTime <= 1.5\n"
      "say \"a \\\"quoted\\\" \\\\ word\"\n"
      "pref set name string \"two words\"\n"
      "drive steer -0.5 throttle 1\n"
      "drive-to Env/Wall0 within 1.5 through max 90s\n"
      "\r\n"
      "expect events Accept_Jump_Mission \"Car_Enter\"\r\n",
      "x.scn");
  ASSERT_FALSE(r.error) << r.error->message;
  ASSERT_EQ(r.script.lines.size(), 12u);
  EXPECT_EQ(std::get<Seed>(r.script.lines[0].command).seed, 7u);
  // The kept text drops the comment and the blanks before it; the runner's trace prints lines in
  // that form.
  EXPECT_EQ(r.script.lines[0].text, "seed 7");
  // One hour and thirty minutes: 3600 + 1800.
  EXPECT_DOUBLE_EQ(std::get<Wait>(r.script.lines[1].command).seconds, 5400);
  EXPECT_EQ(r.script.lines[1].number, 2);

  const auto& until = std::get<WaitUntil>(r.script.lines[2].command);
  EXPECT_DOUBLE_EQ(until.max_seconds, 0.5);
  const auto& text = std::get<TextIs>(until.condition);
  // The quotes cover the whole path. It is still split at the slash, and they let a name keep its
  // blank.
  EXPECT_EQ(text.object.path, (std::vector<std::string>{"HUD", "Timer txt"}));
  EXPECT_EQ(text.text, "01:04");

  const auto& tap = std::get<Tap>(r.script.lines[3].command);
  // The exclamation mark clears checked; a plain tap fails on a button that is inactive or not
  // interactable, as the runner's tests show.
  EXPECT_FALSE(tap.checked);
  EXPECT_EQ(tap.object.kind, ObjectName::Kind::Type);
  EXPECT_EQ(tap.object.type, "Button");
  // The index stays as written and counts from 0: the runner's table refuses @Button[3] where
  // three objects carry a Button.
  EXPECT_EQ(tap.object.index, 2);

  const auto& call = std::get<Call>(r.script.lines[4].command);
  // The part before the colon is optional, hence this check before the next line reads through it.
  ASSERT_TRUE(call.operation.target.object);
  EXPECT_EQ(call.operation.target.object->path, (std::vector<std::string>{"Canvas", "Menu"}));
  EXPECT_EQ(call.operation.target.type, "MainMenu");
  EXPECT_EQ(call.operation.member, "controlSet");
  // The argument is an optional around a variant: the star opens the first, std::get the second.
  // The bare 2 becomes an int, not a float.
  EXPECT_EQ(std::get<int>(*call.argument), 2);

  EXPECT_EQ(std::get<int>(std::get<SetField>(r.script.lines[5].command).value), -5);
  const auto& field = std::get<FieldIs>(std::get<Expect>(r.script.lines[6].command).condition);
  EXPECT_EQ(field.op, CompareOp::Le);
  // The dot makes the value a float; std::get<float> would throw had it been stored as an int.
  EXPECT_FLOAT_EQ(std::get<float>(field.value), 1.5f);
  EXPECT_EQ(std::get<Say>(r.script.lines[7].command).text, "a \"quoted\" \\ word");
  EXPECT_EQ(std::get<std::string>(std::get<PrefSet>(r.script.lines[8].command).value), "two words");
  const auto& drive = std::get<Drive>(r.script.lines[9].command);
  // The names of the inputs, not their places, decide where values go: steer stands before
  // throttle in this script.
  EXPECT_FLOAT_EQ(*drive.steer, -0.5f);
  EXPECT_FLOAT_EQ(*drive.throttle, 1.0f);
  // An input the line leaves out stays empty instead of 0. The difference matters when running: a
  // later drive that names steer alone leaves the throttle as it was.
  EXPECT_FALSE(drive.brake.has_value());
  const auto& to = std::get<DriveTo>(r.script.lines[10].command);
  EXPECT_EQ(to.object.path, (std::vector<std::string>{"Env", "Wall0"}));
  EXPECT_DOUBLE_EQ(to.within, 1.5);
  EXPECT_DOUBLE_EQ(to.max_seconds, 90);
  EXPECT_TRUE(to.through);
  // One name is bare and the other quoted, yet both come out as plain strings in the order given,
  // and the carriage return at the end of the line is gone.
  EXPECT_EQ(std::get<EventsInOrder>(std::get<Expect>(r.script.lines[11].command).condition).names,
            (std::vector<std::string>{"Accept_Jump_Mission", "Car_Enter"}));
}

TEST(Parser, AByteOrderMarkIsNotPartOfTheFirstCommand) {
  // The mark is a literal of its own because a hex escape takes as many hex digits as follow it;
  // joined to boot, the \xBF would swallow the b.
  ParseResult r = parse_script(
      "\xEF\xBB\xBF"
      "boot\n",
      "x.scn");
  ASSERT_FALSE(r.error) << r.error->message;
  EXPECT_TRUE(std::holds_alternative<Boot>(r.script.lines.at(0).command));
}

TEST(Parser, DurationsAndNumbers) {
  // An empty optional marks text that must be refused: a missing number or unit, no digit on one
  // side of the dot, an unknown unit, a blank between parts, an exponent, or nothing at all. Parts
  // add up, so 2m1ms is 120 + 0.001 seconds.
  const std::pair<const char*, std::optional<double>> durations[] = {
      {"2s", 2}, {"500ms", 0.5}, {"1.5m", 90}, {"1h30m", 5400}, {"1d", 86400},  {"2m1ms", 120.001}, {"5", {}},
      {"s", {}}, {"1.s", {}},    {".5s", {}},  {"1y", {}},      {"1h 30m", {}}, {"1e3s", {}},       {"", {}},
  };
  for (auto [text, seconds] : durations) {
    auto v = parse_duration(text);
    ASSERT_EQ(v.has_value(), seconds.has_value()) << text;
    if (v) {
      // 120.001 has no exact binary form, so the sums are compared with a small tolerance.
      EXPECT_NEAR(*v, *seconds, 1e-9) << text;
    }
  }
  // -0.25 is exact in binary, so plain equality will do.
  EXPECT_EQ(parse_number("-0.25"), -0.25);
  // Refused here and below are a leading plus, a decimal comma and an exponent.
  EXPECT_FALSE(parse_number("+1"));
  EXPECT_FALSE(parse_number("1,5"));
  EXPECT_FALSE(parse_number("1e5"));
  EXPECT_EQ(parse_integer("-12"), -12);
  // A decimal point rules out an integer even when the fraction is zero.
  EXPECT_FALSE(parse_integer("1.0"));
}

}  // namespace
