/*
 * Loads the game's JSON content and checks two things: that the shipped tables have the sizes and
 * entries listed here, and that a wrong value stops the load with a ContentError naming the file,
 * the JSON path and the problem. Tests that alter content copy the shipped folder into a temporary
 * one, edit or remove a file there and load the copy, so the shipped files stay as they are. The
 * parameterised cases take their edits and expected messages from one table. The other tests call
 * two table readers on short in-memory documents, lengthen the ramp tables, or delete a file.
 * Messages are compared whole, so a change of wording in the loader has to be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenes/content_loader.hpp"
#include "support/shipped_content.hpp"
#include "support/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

// Gives the folder's path, not loaded content. Callers that change a file must copy the folder
// first.
fs::path shipped_content() {
  return test_support::shipped_content_dir();
}

// A file that cannot be opened gives an empty string, not an error. In the table-driven test the
// anchor search then finds nothing and ends the case.
std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Most sizes are lower bounds, so levels can be added without touching the test. The checks are
// EXPECTs, so one run reports every table that falls short.
TEST(ShippedContent, LoadsWithTheTablesTheGameIndexes) {
  const GameContent c = load_game_content(shipped_content());
  EXPECT_GE(c.levels.levels.size(), 19u);
  EXPECT_GE(c.levels.MegaRams_Levels.size(), 4u);
  EXPECT_GE(c.levels.Race_Levels.size(), 4u);
  EXPECT_GE(c.levels.WoodRamp_Levels.size(), 3u);
  // The two vehicle lists are parallel: entry i of one describes the same vehicle as entry i of
  // the other, which the playerID row of the breakage table also relies on.
  EXPECT_EQ(c.vehicles.showroom.size(), c.vehicles.gameplay.size());
  // An exact count, unlike the level tables, because the wheel has one prize per segment: nine are
  // refused further down.
  EXPECT_EQ(c.wheel.prizes.size(), 10u);
  EXPECT_FALSE(c.app.version.empty());
  EXPECT_FALSE(c.pets.pets.empty());
  // A race needs at least one rival. An empty race table would skip this loop, but the size check
  // above has already failed the test by then.
  for (const LevelContent& race : c.levels.Race_Levels) EXPECT_FALSE(race.ai.empty());
}

// Each case breaks one value of the shipped content: the first `from` after `anchor` becomes `to`.
struct Breakage {
  // File name relative to the content folder. It selects the file to edit and is also part of the
  // expected message.
  const char* file;
  // Picks out one place when the same value text occurs many times. Its first occurrence in the
  // file counts, and the search for `from` starts at the anchor's own first character.
  const char* anchor;
  // Matched as raw text, not as JSON, so spacing, line breaks and indentation must equal the
  // shipped file's. Bare digits such as "6" match the first such digit after the anchor, even
  // inside a longer number.
  const char* from;
  // An empty text deletes the match, which is how the rows for a required field left out are made.
  const char* to;
  const char* message;  // after "<dir>/<file>: "
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case. It
// has to stay in the namespace of Breakage, or failures would show the struct's raw bytes instead.
void PrintTo(const Breakage& b, std::ostream* os) {
  *os << b.file << " " << b.message;
}

// Holds nothing but the parameter. Each case makes its own folder copy, so cases share no state
// and can run in any order.
class BrokenContent : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, StopsTheLoadNamingFileFieldAndProblem) {
  const Breakage& b = GetParam();
  const test_support::TempFolder temp;
  const fs::path dir = temp / "content";
  // Without the recursive option, fs::copy creates the target folder and copies only the files
  // directly in the source. Content placed in a subfolder would not reach the copy.
  fs::copy(shipped_content(), dir);
  std::string text = read_text(dir / b.file);
  size_t at = text.find(b.anchor);
  // Stops the case and prints the text that no longer occurs in the shipped file. Going on with
  // npos would end in an out_of_range exception from replace(), which says less.
  ASSERT_NE(at, std::string::npos) << b.anchor;
  at = text.find(b.from, at);
  ASSERT_NE(at, std::string::npos) << b.from;
  // The length removed is that of `from`, so the replacement may be shorter or longer. For
  // example, `"Seconds": 30` becomes `"Seconds": 60`, and the load must answer "/race/2/Seconds:
  // 60 is out of range 0..59".
  text.replace(at, std::string(b.from).size(), b.to);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load reads it. A named stream would need closing first.
  std::ofstream(dir / b.file) << text;
  try {
    load_game_content(dir);
    FAIL() << "loaded";
  } catch (const stv::ContentError& e) {
    // The right side is a std::string, so the texts are compared, not the pointers. The path is
    // normalised because the loader's message carries the normalised form.
    EXPECT_EQ(e.what(), (dir / b.file).lexically_normal().string() + ": " + b.message);
  }
}

// Numbers in the paths count from 0 and follow the order of the shipped files, so a row inserted
// ahead of an edited one shifts the expected index. Some edits cause two problems and thereby fix
// which is reported: `"Seconds": 0, "Minuts": 1` leaves a timed level without time, yet the
// unknown field is named. Lists of known fields or names inside a message are compared too,
// including their order, so a new field means updating those rows.
const Breakage kBreakages[] = {
    {"levels.json", "Beat 3 rivals", "\"Minutes\": 2", "\"Minutes\": \"5\"",
     "/race/2/Minutes: expected an integer, got \"5\""},
    {"levels.json", "Beat 3 rivals", "\"Seconds\": 30", "\"Seconds\": 60",
     "/race/2/Seconds: 60 is out of range 0..59"},
    {"levels.json", "Beat 3 rivals", "\"spawn\"", "\"spwan\"",
     "/race/2/ai/0/spwan: unknown field (known: spawn)"},
    {"levels.json", "Clear the gap", "\"Seconds\": 50", "\"Seconds\": 0, \"Minuts\": 1",
     "/jump/1/Minuts: unknown field (known: Objectives, isTimeBased, Minutes, Seconds, isRewardBase, "
     "coinReward, "
     "gemReward, SpawnPoint, finish, ramp)"},
    {"levels.json", "Clear the gap", "\"Seconds\": 50", "\"Seconds\": 0",
     "/jump/1/Seconds: a timed level needs a time above 0:00"},
    {"levels.json", "Clear the gap", "\"kind\": \"RampCheck\"", "\"kind\": \"RaceLevelComp\"",
     "/jump/1/finish/kind: \"RaceLevelComp\" is not a finish of this mode (expected RampCheck or "
     "RampComplete)"},
    {"levels.json", "\"playableLevels\"", "6", "1", "/playableLevels: 1 is out of range 2..19"},
    {"levels.json", "DriftTargetScore", "[200, 300, 400, 500]", "[200, 300, 400]",
     "/DriftTargetScore: expected at least 4 entries, got 3"},
    {"scenes.json", "LevelSelection", "\"PlayableLevels\": 6", "\"PlayableLevels\": 20",
     "/LevelSelection/PlayableLevels: 20 is out of range 1..19"},
    {"scenes.json", "Splash", "\"NextScene\": \"MainMenu\"", "\"NextScene\": \"Garage\"",
     "/Splash/NextScene: unknown scene \"Garage\" (scenes: Splash, MainMenu, PlayerSelection, "
     "LevelSelection, "
     "Gameplay)"},
    {"scenes.json", "LoadingScreen", "\"waitTime\": 5", "\"waitTime\": 0",
     "/LoadingScreen/waitTime: 0 is out of range 0.1..60"},
    {"scenes.json", "links", "https://stuntville.example/privacy", "javascript:alert(1)",
     "/MainMenu/links/0/link: \"javascript:alert(1)\" is not an address the game may open (http, https or "
     "market, "
     "without blanks)"},
    {"scenes.json", "Cam_Far", "[300, 500, 800, 1500]", "[300, 500, 800]",
     "/Gameplay/Cam_Far: expected 4 far-clip distances, one per memory tier, got 3"},
    {"scenes.json", "SpinTimeRemaining", "\"SpinContinueAdverts\": 2", "\"SpinContinueAdverts\": 3",
     "/Gameplay/SpinContinueAdverts: 3 is out of range 0..2"},
    {"scenes.json", "SpinTimeRemaining", "\"SpinRestartTime\": 60", "\"SpinRestartTime\": 0",
     "/Gameplay/SpinRestartTime: 0 is out of range 1..86400"},
    {"vehicles.json", "gameplay", "\"playerID\": 2", "\"playerID\": 3",
     "/gameplay/2/playerID: expected 2, the playerID of /showroom/2 (both lists are in the same order)"},
    {"vehicles.json", "showroom", "\"playerID\": 1", "\"playerID\": 0",
     "/showroom/1/playerID: playerID 0 is used twice (also /showroom/0)"},
    {"vehicles.json", "showroom", "\"Locked\": false", "\"Locked\": true",
     "/showroom/0/Locked: the first vehicle must be unlocked"},
    {"vehicles.json", "\"playerID\": 4", "\"UnlockThroughWatchVideo\": true",
     "\"UnlockThroughWatchVideo\": false",
     "/showroom/4: a vehicle after the first needs a way to unlock it (coins, gems or a video)"},
    {"vehicles.json", "showroom", "\"Speed\": 45", "\"Speed\": 101",
     "/showroom/0/Speed: 101 is out of range 0..100"},
    {"vehicles.json", "phone", "[0, 1, 2, 3, 4, 5]", "[0, 9]", "/phone/1: no vehicle has playerID 9"},
    // Sitting 6 cm lower on its springs than its 1.8 m box is deep: the chassis would lie on the road.
    {"vehicles.json", "\"CarName\": \"Pickup\"", "\"chassisHeight\": 0.8", "\"chassisHeight\": 0.45",
     "/gameplay/1: the Pickup's chassis would touch the ground at rest (its underside at -0.061 m; raise "
     "chassisHeight, or make wheelRadius or suspensionRest longer)"},
    {"vehicles.json", "\"CarName\": \"Truck\"", "\"wheelRadius\": 0.55", "\"wheelRadius\": 0.25",
     "/gameplay/4: the Truck's chassis would touch the ground at rest (its underside at -0.011 m; raise "
     "chassisHeight, or make wheelRadius or suspensionRest longer)"},
    {"vehicles.json", "\"CarName\": \"Muscle\"", "\"topSpeed\": [190, 220]", "\"topSpeed\": [220, 190]",
     "/gameplay/2/handling/topSpeed: the low end is above the high end"},
    {"vehicles.json", "\"CarName\": \"Rally\"", "\"zeroTo60\": [1.6, 2.4]", "\"zeroTo60\": [1.6]",
     "/gameplay/3/handling/zeroTo60: expected [low, high], got 1 entries"},
    {"wheel.json", "prizes", "[0, 500, 0, 300", "[0, 50, 0, 300",
     "/prizes/1: segment 1 is captioned \"500\", so its prize must be 500"},
    {"wheel.json", "prizes", "0, 500]", "0]", "/prizes: expected 10 prizes, one per segment, got 9"},
    {"pets.json", "companion", "0", "8", "/companion: 8 is out of range 0..7"},
    {"world.json", "speedCameras", "\"ReqSpeed\": 60", "\"ReqSpeed\": 0",
     "/speedCameras/0/ReqSpeed: 0 is out of range 1..1000"},
    {"world.json", "parkingSpots", "\"size\": [3, 2, 6]", "\"size\": [3, 0, 6]",
     "/parkingSpots/0/size: each size must be above 0 and at most 10000"},
    {"world.json", "parkingDoubleReward", "800", "-800",
     "/parkingDoubleReward: -800 is out of range 0..1000000"},
    {"world.json", "pickups", "\"kind\": \"fuel\"", "\"kind\": \"gold\"",
     "/pickups/0/kind: \"gold\" is not a pickup kind (fuel, coin or nos)"},
    {"world.json", "checkpoints", "\"position\": [0, 0, 150]",
     "\"position\": [0, 0, 150], \"minDistance\": 12.5",
     "/checkpoints/0: minDistance (12.5) is greater than maxDistance (10)"},
    {"ads.json", "release", "stv-primary/unit/interstitial", "stv-primary/unit/inter stitial",
     "/release/_IAD_ID: \"stv-primary/unit/inter stitial\" is not an advert id "
     "(letters, digits, '-', '_', '.', '/', '~', ':'; at most 128)"},
    {"ads.json", "_SB_RIGHT_ID", "banner-right-0", "banner-right-0\\\"",
     "/release/_SB_RIGHT_ID/0: \"stv-primary/unit/banner-right-0\"\" is not an advert id "
     "(letters, digits, '-', '_', '.', '/', '~', ':'; at most 128)"},
    {"ads.json", "test", "\"_Sec_RAD_ID\": \"rewarded\"", "\"_Sec_RAD_ID\": \"\"",
     "/test/_Sec_RAD_ID: expected a non-empty text"},
    {"ads.json", "test", "\"_Sec_ID\": \"stuntville-test\"", "\"_Sec_ID\": 5471204",
     "/test/_Sec_ID: expected a text, got 5471204"},
    {"app.json", "gameLink", "market://details?id=com.stuntville.game", "file:///etc/passwd",
     "/gameLink: \"file:///etc/passwd\" is not an address the game may open (http, https or market, without "
     "blanks)"},
    {"app.json", "version", "\"1.5\"", "1.5", "/version: expected a text, got 1.5"},
    {"app.json", "remoteConfig", "\"liveVersionKey\"", "\"liveVersion\"",
     "/remoteConfig/liveVersion: unknown field "
     "(known: versionCheckConfigKey, liveVersionKey)"},
    {"look.json", "\"pole\"", "PoleDestroy", "PoleDestroyer",
     "/solids/5/component: no component type is named \"PoleDestroyer\""},
    {"look.json", "coin pickup", "\"field\": \"coin\"", "\"field\": \"coins\"",
     "/solids/26/field: Collectables has no true/false field named \"coins\""},
    {"look.json", "coin pickup", "\"component\": \"Collectables\", ", "",
     "/solids/26/field: a field needs the component it belongs to"},
    {"look.json", "\"road\"", "\"Road*\"", "\"Ro*d\"",
     "/solids/1/name: \"Ro*d\" may hold a '*' only at its end, after at least one character"},
    {"look.json", "\"ground\"", "\"name\": \"Ground\", ", "",
     "/solids/0: a look entry needs at least one of name, tag, layer, component or trigger"},
    {"look.json", "\"ramp\"", "\"color\"", "\"colour\"",
     "/solids/3/colour: unknown field (known: kind, name, tag, layer, component, field, trigger, color, "
     "hidden, pattern, accent, period, share, figure)"},
    {"look.json", "\"sky\"", "[0.55, 0.72, 0.9, 1]", "[0.55, 0.72, 1.9, 1]",
     "/sky/2: 1.9 is out of range 0..1"},
    {"look.json", "bus stop marker", "\"sphere\"", "\"cone\"",
     "/markers/2/shape: \"cone\" is not a marker shape (box, cabin, sphere, cylinder or capsule)"},
    {"look.json", "parking ring", "\"radius\": 2.5", "\"radius\": 2.5, \"size\": [1, 1, 1]",
     "/markers/1/size: a cylinder marker takes no size"},
    // Words the player reads: one printable line that fits, with its amount where one goes.
    {"captions.json", "\"race\"",
     "\"offer\": \"Race your rivals along the track and cross the finish line first.\"", "\"offer\": \"   \"",
     "/missions/race/offer: a caption needs words, got \"   \""},
    {"captions.json", "\"race\"", "\"title\": \"Race\"", "\"title\": \"Ra\\nce\"",
     "/missions/race/title: a caption is one line of printable text: \"Ra\nce\" holds a control character"},
    {"captions.json", "\"jump\"", "\"title\": \"Ramp jump\"",
     "\"title\": \"Ramp jump over the river, the bus and the bridge\"",
     "/missions/jump/title: \"Ramp jump over the river, the bus and the bridge\" has 48 characters, at most "
     "40 "
     "fit"},
    {"captions.json", "\"earned\"", "You earned # coins", "You earned coins",
     "/results/earned: \"You earned coins\" needs exactly one '#' where the amount goes"},
    {"captions.json", "\"missions\"", "\"woodRamp\"", "\"woodenRamp\"",
     "/missions/woodenRamp: unknown field (known: jump, race, megaRamp, woodRamp)"},
    {"scenes.json", "links", ",\n        \"caption\": \"Privacy policy\"", "",
     "/MainMenu/links/0/caption: required field is missing"},
    {"ui_layout.json", "PlayerSelection", "\"caption\": \"Speed\"", "\"caption\": \" Speed\"",
     "/scenes/PlayerSelection/1/caption: \" Speed\" starts or ends with a blank"},
    {"ui_layout.json", "\"MainMenu\"", "\"icon\": \"coin\"", "\"icon\": \"coins\"",
     "/scenes/MainMenu/3/icon: unknown icon \"coins\" (icons: coin, gem, health, fuel, nos, time)"},
    {"ui_layout.json", "\"Gameplay\"", "\"label\": \"Get in\"", "\"label\": \"Get\\tin\"",
     "/scenes/Gameplay/10/label: a caption is one line of printable text: \"Get\tin\" holds a control "
     "character"},
    {"look.json", "checkpoint", "\"component\"", "\"trigger\": true, \"component\"",
     "/markers/0/trigger: unknown field (known: kind, name, tag, layer, component, field, shape, center, "
     "size, "
     "radius, height, color, figure)"},
    {"look.json", "\"kind\": \"character\"", "\"person\"", "\"robot\"",
     "/solids/21/figure: no figure is named \"robot\""},
    // Figures are read in order: a base must come before the figure built on it.
    {"look.json", "\"car on show\"", "\"base\": \"car\"", "\"base\": \"truck\"",
     "/figures/car on show/base: no figure is named \"truck\""},
    {"look.json", "\"kind\": \"road\"", "\"asphalt\"", "\"tarmac\"",
     "/solids/1/pattern: \"tarmac\" is not a pattern (plain, grass, asphalt, dashes, stripes or windows)"},
    {"look.json", "\"dog\": {", "\"capsule\"", "\"cone\"",
     "/figures/dog/parts/0/shape: \"cone\" is not a part shape (box, cabin, sphere, cylinder or capsule)"},
    {"look.json", "\"dog\": {", "\"axis\": \"y\"", "\"axis\": \"w\"",
     "/figures/dog/parts/10/swing/axis: \"w\" is not an axis (x, y or z)"},
    {"look.json", "\"person\": {", "\"degrees\": 28", "\"degrees\": 280",
     "/figures/person/parts/0/swing/degrees: 280 is out of range -180..180"},
    {"look.json", "\"scenery\"", "\"drawDistance\": 260", "\"drawDistance\": 0",
     "/scenery/drawDistance: 0 is out of range 1..10000"},
    {"look.json", "\"scenery\"", "\"roads\": {\"name\": \"Road*\"}", "\"roads\": {\"trigger\": true}",
     "/scenery/roads/trigger: unknown field (known: name, tag, layer, component, field)"},
};

// Cases are numbered from 0 in table order, so inserting a row renumbers those after it. They run
// as Cases/BrokenContent, apart from the plain BrokenContent tests below.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, testing::ValuesIn(kBreakages));

// Each document holds one empty table and none of the other fields. Getting the length message
// shows that the size is checked before anything else is missed. The readers are called directly,
// so the messages start with the bare name given to parse_content, without a folder.
TEST(BrokenContent, ShortTablesAreRefusedBeforeAnyRowIsRead) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"jump": []})", "levels.json: /jump: expected at least 19 entries, got 0"},
      {R"({"showroom": []})", "vehicles.json: /showroom: expected at least 1 entry, got 0"},
  };
  try {
    read_levels_content(stv::parse_content(cases[0].first, "levels.json"));
    // Records the failure without returning, so the vehicles half still runs. FAIL() would leave
    // the test here.
    ADD_FAILURE() << "levels loaded";
  } catch (const stv::ContentError& e) {
    // Both sides are C strings, so EXPECT_STREQ is needed: EXPECT_EQ would compare their
    // addresses.
    EXPECT_STREQ(e.what(), cases[0].second);
  }
  try {
    read_vehicles_content(stv::parse_content(cases[1].first, "vehicles.json"));
    ADD_FAILURE() << "vehicles loaded";
  } catch (const stv::ContentError& e) {
    EXPECT_STREQ(e.what(), cases[1].second);
  }
}

// The text with the first row of the named table written twice.
std::string with_first_row_doubled(std::string text, const std::string& table) {
  // Finds the first row's opening brace. The table must be written exactly as `"name": [`; with a
  // name that is not there, `open` is npos and substr() below throws, failing the test.
  const size_t open = text.find('{', text.find("\"" + table + "\": ["));
  size_t end = open;
  for (int depth = 0; end < text.size(); ++end) {
    // Depth is 1 after the row's own brace and returns to 0 at its matching one: `{"a": {"b": 1}}`
    // goes 1, 2, 1, 0. Nested objects therefore stay within the row. Braces inside quoted texts
    // are counted as well, so a row's texts must keep them balanced.
    depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
    if (depth == 0) break;
  }
  // Puts the copy and a comma ahead of the original, so `[{A}, {B}]` becomes `[{A},` and `{A},
  // {B}]` on the next line, still valid JSON. `text` is a by-value parameter, so the caller's
  // string is unchanged.
  return text.insert(open, text.substr(open, end + 1 - open) + ",\n");
}

// The drift targets must cover the longer of the two ramp tables. Each table in turn is made the
// longer one, first with too few targets, then with enough.
TEST(LongerTables, EveryRampLevelThatCanBeDrawnNeedsADriftTarget) {
  const test_support::TempFolder temp;
  const fs::path dir = temp / "content";
  fs::copy(shipped_content(), dir);
  const fs::path levels = dir / "levels.json";
  const std::string shipped = read_text(levels);
  // Ends with the opening bracket, so its position plus its size is where the first target stands.
  const std::string targets = "\"DriftTargetScore\": [";
  // Two more rows in one ramp table (4 mega-ramp and 3 wooden-ramp levels and 4 drift targets ship).
  const std::pair<const char*, size_t> cases[] = {{"megaRamp", 6}, {"woodRamp", 5}};
  for (const auto& [table, longest] : cases) {
    // Starts from the shipped text each time, so the other ramp table is back at its own length.
    // Two doublings add two rows: 4 mega ramps become 6, or 3 wooden ramps become 5.
    std::string text = with_first_row_doubled(with_first_row_doubled(shipped, table), table);
    std::ofstream(levels) << text;
    try {
      load_game_content(dir);
      ADD_FAILURE() << table << ": loaded";
    } catch (const stv::ContentError& e) {
      EXPECT_EQ(e.what(), levels.lexically_normal().string() + ": /DriftTargetScore: expected at least " +
                              std::to_string(longest) + " entries, got 4");
    }
    // insert() changes `text` and returns it, so the longer version is what gets written. The four
    // shipped targets become six, which covers both the 6 and the 5 needed.
    std::ofstream(levels) << text.insert(text.find(targets) + targets.size(), "7000, 8000, ");
    // Not wrapped in a try: a ContentError here escapes and fails the test, as this content has to
    // load.
    const GameContent c = load_game_content(dir);
    // Confirms that the added rows were really read: max(6, 3) is 6 in the first case and max(4,
    // 5) is 5 in the second.
    EXPECT_EQ(std::max(c.levels.MegaRams_Levels.size(), c.levels.WoodRamp_Levels.size()), longest) << table;
  }
}

TEST(BrokenContent, AMissingFileIsNamed) {
  const test_support::TempFolder temp;
  const fs::path dir = temp / "content";
  fs::copy(shipped_content(), dir);
  fs::remove(dir / "wheel.json");
  try {
    load_game_content(dir);
    FAIL() << "loaded";
  } catch (const stv::ContentError& e) {
    // The last words are the system's own text for a file that does not exist, so they depend on
    // the platform. Here no JSON path follows the file name, since nothing was parsed.
    EXPECT_EQ(e.what(), (dir / "wheel.json").string() + ": cannot read the file: No such file or directory");
  }
}

}  // namespace
