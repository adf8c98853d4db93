/*
 * Turns the game's JSON files into typed content structs and refuses a value that breaks a rule by
 * calling fail on the node at fault, so the message can point into the file. Small readers check
 * one value or object, and the per-file readers combine them after allow_only has limited the
 * member names. load_game_content drives it all in a fixed order, because some files are checked
 * against others: the scenes need the number of jump levels, and the race courses need the roads
 * of the world. Rules that span several entries run once the lists they compare are read, and rely
 * on a list keeping the order of its JSON array.
 */
#include "scenes/content_loader.hpp"

#include "scenes/caption_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "core/play_mode.hpp"
#include "core/scenes.hpp"
#include "platform/engine/registry.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/application.hpp"
#include "scenes/caption_text.hpp"
#include "scenes/game_types.hpp"
#include "scenes/vehicle_blueprint.hpp"

using stv::ContentNode;
using stv::Vec3;

namespace {

// The level tables hold at least the levels the game was made with; the offers draw over all of them.
constexpr size_t kJumpLevels = 19, kMegaRampLevels = 4, kRaceLevels = 4, kWoodRampLevels = 3;
// The failure texts in read_wheel_content spell out 10 rather than using this constant, so a
// change here has to be made there too.
constexpr size_t kWheelSegments = 10;
constexpr size_t kPhoneSlots = 20;
// The failure text for Cam_Far spells out 4, so it has to change together with this constant.
constexpr size_t kMemoryTiers = 4;
// Applies to each coordinate in both directions; the message in read_position repeats the number
// in words and has to follow it.
constexpr float kWorldLimit = 100000;
// Caps rewards, prices, prizes and drift targets. Twice this value, 200000000, still fits a 32-bit
// int, so doubling one amount cannot overflow.
constexpr int kMaxAmount = 100000000;

// Builds a vector by running read on the items in order. Entry i of the result comes from item i
// of the JSON list, and the later checks use that to go back from a bad value to its node.
// at_least is the smallest length the caller accepts; 0 lets the list be empty.
template <class F>
auto read_list(const ContentNode& list, size_t at_least, F read) {
  // The element type is whatever read returns, so a reader function or a lambda fits without
  // naming the type.
  std::vector<decltype(read(list))> out;
  for (const ContentNode& item : list.items_at_least(at_least)) out.push_back(read(item));
  return out;
}

// Both limits belong to the range: 100000 passes and 100001 fails. The failure is raised on the
// whole position, not on the single coordinate.
Vec3 read_position(const ContentNode& n) {
  Vec3 p = n.to_vec3();
  for (float c : {p.x, p.y, p.z})
    if (c < -kWorldLimit || c > kWorldLimit) n.fail("coordinates must lie within -100000..100000");
  return p;
}

// Zero is refused as well as negative sizes. The test is written as !(c > 0) so that NaN, for
// which every comparison is false, fails too.
Vec3 read_size(const ContentNode& n) {
  Vec3 s = n.to_vec3();
  for (float c : {s.x, s.y, s.z})
    if (!(c > 0) || c > 10000) n.fail("each size must be above 0 and at most 10000");
  return s;
}

// The yaw may be left out and is then 0. It takes the enclosing object rather than the yaw node,
// because only the object can tell whether the member exists.
float read_yaw(const ContentNode& obj) {
  return obj.float_or("yaw", 0, -360, 360);
}

// Accepts position and yaw and nothing else, so it suits a pose that is an object of its own. A
// bus stop, whose pose shares an object with other members, reads the two parts directly instead.
Pose read_pose(const ContentNode& n) {
  n.allow_only({"position", "yaw"});
  return {read_position(n.at("position")), read_yaw(n)};
}

// The position, size and yaw members of an object that may hold other members too.
Volume read_volume_of(const ContentNode& n) {
  // Does not call allow_only, so the caller must already have limited the names with a list that
  // includes position, size and yaw.
  return {read_position(n.at("position")), read_size(n.at("size")), read_yaw(n)};
}

// For an object that is nothing but a volume; it limits the names and then shares read_volume_of
// with the objects that hold more.
Volume read_volume(const ContentNode& n) {
  n.allow_only({"position", "size", "yaw"});
  return read_volume_of(n);
}

stv::Color read_color(const ContentNode& n) {
  // The length is checked before the entries are read, so a list of three or five numbers gets the
  // message about the colour and not one about a single entry.
  if (!n.is_array() || n.size() != 4) n.fail("expected a colour [r, g, b, a], got " + n.describe());
  // The index is written as size_t{0} because at also takes a member name, and a plain 0 could
  // convert to a null pointer as well as to an index.
  return {n.at(size_t{0}).to_float(0, 1), n.at(size_t{1}).to_float(0, 1), n.at(size_t{2}).to_float(0, 1),
          n.at(size_t{3}).to_float(0, 1)};
}

// Unlike a position, the two numbers may not be negative: the range is 0 to kWorldLimit.
stv::Vec2 read_vec2(const ContentNode& n) {
  if (!n.is_array() || n.size() != 2) n.fail("expected an array of 2 numbers [x, y], got " + n.describe());
  return {n.at(size_t{0}).to_float(0, kWorldLimit), n.at(size_t{1}).to_float(0, kWorldLimit)};
}

// Returns the name as text; scene_from_name serves only as the test that the scene exists. The
// list of scenes in the message is written by hand and has to follow the names scene_from_name
// knows.
std::string read_scene_name(const ContentNode& n) {
  std::string s = n.to_text();
  if (!scene_from_name(s))
    n.fail("unknown scene \"" + s +
           "\" (scenes: Splash, MainMenu, PlayerSelection, LevelSelection, Gameplay)");
  return s;
}

// The rule for what may be opened lives in Application::is_safe_url; this reader applies it while
// loading, so a bad link stops the load instead of showing up when a player presses a button.
std::string read_url(const ContentNode& n) {
  std::string s = n.to_text();
  if (!stv::Application::is_safe_url(s))
    n.fail("\"" + s + "\" is not an address the game may open (http, https or market, without blanks)");
  return s;
}

// Empty text gives false, though std::all_of alone would give true for it, so the callers need no
// test of their own for emptiness. The cast to unsigned char matters because std::isalnum is
// undefined for negative values, which a plain char can hold for bytes above 127.
bool all_of_chars(std::string_view s, const std::function<bool(unsigned char)>& ok) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [&](char c) { return ok(static_cast<unsigned char>(c)); });
}

bool is_word(std::string_view s) {
  return all_of_chars(s, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Checks names that serve as identifiers, such as car names, road nodes and link names. The length
// limit is inclusive: with the default, 64 characters pass and 65 fail.
std::string read_word(const ContentNode& n, size_t max_length = 64) {
  std::string s = n.to_text();
  if (!is_word(s) || s.size() > max_length)
    n.fail("\"" + s + "\" must be letters, digits and underscores, at most " + std::to_string(max_length));
  return s;
}

// ---------------------------------------------------------------- levels

FinishContent read_finish(const ContentNode& n, PlayMode mode) {
  // The kind is checked against the mode first and the member names afterwards, since the kind
  // decides which members are allowed. A kind from another mode therefore gets a message about the
  // kind and not one about an unexpected member.
  FinishContent f;
  f.kind = n.at("kind").to_text();
  // Returns quietly when the kind is in the list. Otherwise it joins the choices for the message,
  // so the two kinds of FreeRoam read as "RampCheck or RampComplete".
  const auto kind_is = [&](std::initializer_list<std::string_view> kinds) {
    if (std::find(kinds.begin(), kinds.end(), f.kind) != kinds.end()) return;
    std::string list;
    for (std::string_view k : kinds) list += (list.empty() ? "" : " or ") + std::string(k);
    n.at("kind").fail("\"" + f.kind + "\" is not a finish of this mode (expected " + list + ")");
  };
  switch (mode) {
    case PlayMode::FreeRoam:
      kind_is({"RampCheck", "RampComplete"});
      // TimeToComplete belongs to RampCheck alone. It is required there and refused on
      // RampComplete, where the field keeps the default of FinishContent.
      if (f.kind == "RampCheck") {
        n.allow_only({"kind", "position", "size", "yaw", "TimeToComplete"});
        f.TimeToComplete = n.at("TimeToComplete").to_float(0, 60);
      } else {
        n.allow_only({"kind", "position", "size", "yaw"});
      }
      break;
    case PlayMode::MegaRamp:
      kind_is({"MegaRampLevelComp", "DriftLevelCom"});
      // driftLevel follows the same pattern: required from 1 to 5 for DriftLevelCom and not
      // allowed for the other kind.
      if (f.kind == "DriftLevelCom") {
        n.allow_only({"kind", "position", "size", "yaw", "driftLevel"});
        f.driftLevel = n.at("driftLevel").to_int(1, 5);
      } else {
        n.allow_only({"kind", "position", "size", "yaw"});
      }
      break;
    case PlayMode::Race:
      kind_is({"RaceLevelComp"});
      n.allow_only({"kind", "position", "size", "yaw"});
      break;
    case PlayMode::WoodenRamp:
      kind_is({"WoodRampLevelComp"});
      n.allow_only({"kind", "position", "size", "yaw"});
      break;
  }
  // Every branch above has already limited the names, and the finish holds more than a volume, so
  // this uses read_volume_of; read_volume would refuse the kind member.
  f.volume = read_volume_of(n);
  return f;
}

LevelContent read_level(const ContentNode& n, PlayMode mode) {
  // A race has checkpoints, rivals and their speeds but no ramp; the other three modes have a ramp
  // and none of those. Keeping the lists apart means that a race member in a jump level is
  // reported instead of being ignored.
  if (mode == PlayMode::Race)
    n.allow_only({"Objectives", "isTimeBased", "Minutes", "Seconds", "isRewardBase", "coinReward",
                  "gemReward", "SpawnPoint", "finish", "checkpoints", "rivalSpeed", "rivalCornerSpeed",
                  "ai"});
  else
    n.allow_only({"Objectives", "isTimeBased", "Minutes", "Seconds", "isRewardBase", "coinReward",
                  "gemReward", "SpawnPoint", "finish", "ramp"});
  LevelContent l;
  l.Objectives = n.at("Objectives").to_string();
  l.isTimeBased = n.at("isTimeBased").to_bool();
  // Minutes and Seconds are required even when isTimeBased is false; the rule against 0:00 applies
  // to timed levels only, so an untimed level may leave both at 0.
  l.Minutes = n.at("Minutes").to_int(0, 99);
  l.Seconds = n.at("Seconds").to_int(0, 59);
  // The timer fails the level on the tick that reaches exactly 0; a level of 0:00 would never fail.
  if (l.isTimeBased && l.Minutes == 0 && l.Seconds == 0)
    n.at("Seconds").fail("a timed level needs a time above 0:00");
  l.isRewardBase = n.at("isRewardBase").to_bool();
  l.coinReward = n.at("coinReward").to_int(0, kMaxAmount);
  l.gemReward = n.at("gemReward").to_int(0, kMaxAmount);
  l.SpawnPoint = read_pose(n.at("SpawnPoint"));
  // The mode is passed on because the same finish object is valid in one mode and refused in
  // another.
  l.finish = read_finish(n.at("finish"), mode);
  if (mode == PlayMode::Race) {
    // At least one checkpoint is needed. They are stored in the order of the file, which
    // check_race_courses relies on to name the right one.
    l.checkpoints = read_list(n.at("checkpoints"), 1, read_position);
    l.rivalSpeed = n.at("rivalSpeed").to_float(5, 300);
    l.rivalCornerSpeed = n.at("rivalCornerSpeed").to_float(5, 300);
    // Equal speeds are accepted. With rivalSpeed 120 a rivalCornerSpeed of 120 passes and 121
    // fails; the message shows the straight speed cut to a whole number.
    if (l.rivalCornerSpeed > l.rivalSpeed)
      n.at("rivalCornerSpeed")
          .fail("a rival takes a bend no faster than a straight (rivalSpeed " +
                std::to_string(static_cast<int>(l.rivalSpeed)) + ")");
    l.ai = read_list(n.at("ai"), 1, [](const ContentNode& a) {
      a.allow_only({"spawn"});
      return RaceAiContent{read_pose(a.at("spawn"))};
    });
  } else {
    l.ramp = read_volume(n.at("ramp"));
  }
  return l;
}

// The lambda binds the mode, because read_list calls its reader with the node alone. One table
// holds levels of one mode.
std::vector<LevelContent> read_table(const ContentNode& n, size_t at_least, PlayMode mode) {
  return read_list(n, at_least, [mode](const ContentNode& row) { return read_level(row, mode); });
}

int read_playable(const ContentNode& n, int max) {
  return n.to_int(1, max);
}

// ---------------------------------------------------------------- vehicles

ShowroomVehicle read_showroom_vehicle(const ContentNode& n) {
  // Checks one vehicle by itself. Rules that depend on its place in the list or on other vehicles,
  // such as unique IDs and an unlocked first vehicle, are applied in read_vehicles_content.
  n.allow_only({"playerID", "Speed", "Health", "Acceleration", "Locked", "UnlockThroughGems",
                "UnlockThroughWatchVideo", "UnlockThroughCoins", "CoinsPrice"});
  ShowroomVehicle v;
  v.playerID = n.at("playerID").to_int(0, 1000000);
  v.Speed = n.at("Speed").to_int(0, 100);
  v.Health = n.at("Health").to_int(0, 100);
  v.Acceleration = n.at("Acceleration").to_int(0, 100);
  v.Locked = n.at("Locked").to_bool();
  v.UnlockThroughGems = n.at("UnlockThroughGems").to_bool();
  v.UnlockThroughWatchVideo = n.at("UnlockThroughWatchVideo").to_bool();
  v.UnlockThroughCoins = n.at("UnlockThroughCoins").to_bool();
  v.CoinsPrice = n.at("CoinsPrice").to_int(0, kMaxAmount);
  return v;
}

// Formats with three decimals, so a chassis that is only millimetres too low still shows a usable
// figure in the message: -0.004 stays -0.004 where one decimal would show -0.0.
std::string metres(float m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(m));
  return text;
}

// Reads a pair [low, high], both from 0 to max. Equal ends are accepted and describe a single
// value; [8, 6] is refused.
HandlingRange read_handling_range(const ContentNode& n, float max) {
  if (n.size() != 2) n.fail("expected [low, high], got " + std::to_string(n.size()) + " entries");
  HandlingRange r{n.at(size_t{0}).to_float(0, max), n.at(size_t{1}).to_float(0, max)};
  if (r.low > r.high) n.fail("the low end is above the high end");
  return r;
}

HandlingRanges read_handling(const ContentNode& n) {
  n.allow_only({"restHeight", "zeroTo60", "topSpeed", "braking100", "coast100To50"});
  // The ranges are given by position and share one type, so swapping two lines would still compile
  // and put the values in the wrong fields. The order here must match the order of the fields in
  // HandlingRanges.
  return {read_handling_range(n.at("restHeight"), 10), read_handling_range(n.at("zeroTo60"), 600),
          read_handling_range(n.at("topSpeed"), 1000), read_handling_range(n.at("braking100"), 10000),
          read_handling_range(n.at("coast100To50"), 600)};
}

// Reads the driving data of one vehicle, then builds the blueprint from it and works out how high
// the chassis sits at rest. That last check needs the complete struct, because player_blueprint
// receives all of v, so a new physical field has to be read above it.
GameplayVehicle read_gameplay_vehicle(const ContentNode& n) {
  n.allow_only({"playerID", "CarName", "Lock", "Distance", "Height", "Pitch", "TimeForRot", "temp",
                "BrakLightIndex", "mass", "size", "maxSpeed", "fuelCapacity", "wheelRadius", "suspensionRest",
                "chassisHeight", "engineForce", "brakeForce", "handling"});
  GameplayVehicle v;
  v.playerID = n.at("playerID").to_int(0, 1000000);
  v.CarName = read_word(n.at("CarName"));
  v.Lock = n.at("Lock").to_bool();
  v.Distance = n.at("Distance").to_float(0.1f, 100);
  v.Height = n.at("Height").to_float(-50, 50);
  v.Pitch = n.at("Pitch").to_float(-90, 90);
  v.TimeForRot = n.at("TimeForRot").to_float(0, 100);
  v.temp = n.at("temp").to_float(0, 100);
  v.BrakLightIndex = n.at("BrakLightIndex").to_int(0, 31);
  v.mass = n.at("mass").to_float(1, 100000);
  v.size = read_size(n.at("size"));
  v.maxSpeed = n.at("maxSpeed").to_float(1, 1000);
  v.fuelCapacity = n.at("fuelCapacity").to_float(1, 10000);
  v.wheelRadius = n.at("wheelRadius").to_float(0.1f, 3);
  v.suspensionRest = n.at("suspensionRest").to_float(0.05f, 2);
  v.chassisHeight = n.at("chassisHeight").to_float(-10, 10);
  v.engineForce = n.at("engineForce").to_float(1, 1000000);
  v.brakeForce = n.at("brakeForce").to_float(1, 1000000);
  v.handling = read_handling(n.at("handling"));
  // A chassis resting on the ground scrapes and holds the vehicle back: it must clear the ground at rest.
  const float clearance = stv::rest_clearance(player_blueprint(v), stv::kGravity);
  // A clearance of exactly 0 counts as touching and is refused, and so is NaN, for which the
  // comparison is false. The failure is raised on the whole vehicle, since several members
  // together decide the height.
  if (!(clearance > 0))
    n.fail("the " + v.CarName + "'s chassis would touch the ground at rest (its underside at " +
           metres(clearance) + " m; raise chassisHeight, or make wheelRadius or suspensionRest longer)");
  return v;
}

// ---------------------------------------------------------------- ads

// Advert ids are the simulated SDKs' own, so any non-empty text of safe characters will do: no blanks,
// quotes or control characters that could break a log line or a listing.
constexpr size_t kMaxAdIdLength = 128;

std::string read_ad_id(const ContentNode& n) {
  // Empty text is refused through all_of_chars, and the length limit is inclusive.
  std::string s = n.to_text();
  const bool ok =
      s.size() <= kMaxAdIdLength && all_of_chars(s, [](unsigned char c) {
        // A blank, a quote or a control character fails this test. A character added here should
        // be added to the message below as well, which lists the same set.
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == '~' || c == ':';
      });
  if (!ok)
    n.fail("\"" + s + "\" is not an advert id (letters, digits, '-', '_', '.', '/', '~', ':'; at most " +
           std::to_string(kMaxAdIdLength) + ")");
  return s;
}

// Reads one complete set of ids. It runs for the release set and for the test set, so both must
// have every member.
AdIdsContent read_ids(const ContentNode& n) {
  // The member names must match the file letter for letter, including the double underscore in
  // "_SB_Left__ID" that its right-hand partner does not have.
  n.allow_only({"_APP_ID", "_IAD_ID", "_IRAD_ID", "_RAD_ID", "_SB_Left__ID", "_SB_RIGHT_ID", "_MB_ID",
                "_Sec_ID", "_Sec_IAD_ID", "_Sec_RAD_ID", "appOpen"});
  AdIdsContent ids;
  ids.APP_ID = read_ad_id(n.at("_APP_ID"));
  ids.IAD_ID = read_ad_id(n.at("_IAD_ID"));
  ids.IRAD_ID = read_ad_id(n.at("_IRAD_ID"));
  ids.RAD_ID = read_ad_id(n.at("_RAD_ID"));
  // The two small-banner lists and the _MB_ID list need at least one id each; the other members
  // hold a single id.
  ids.SB_Left_ID = read_list(n.at("_SB_Left__ID"), 1, read_ad_id);
  ids.SB_RIGHT_ID = read_list(n.at("_SB_RIGHT_ID"), 1, read_ad_id);
  ids.MB_ID = read_list(n.at("_MB_ID"), 1, read_ad_id);
  ids.Sec_ID = read_ad_id(n.at("_Sec_ID"));
  ids.Sec_IAD_ID = read_ad_id(n.at("_Sec_IAD_ID"));
  ids.Sec_RAD_ID = read_ad_id(n.at("_Sec_RAD_ID"));
  ids.appOpen = read_ad_id(n.at("appOpen"));
  return ids;
}

// ---------------------------------------------------------------- look

// The conditions of a look entry; an entry without any would match everything and hide the entries after it.
stv::LookMatch read_look_match(const ContentNode& n, bool colliders) {
  // Shared by solids, markers and the scenery. The caller limits the member names, and colliders
  // tells whether a trigger condition is read at all.
  stv::LookMatch m;
  if (const std::optional<ContentNode> name = n.get("name")) {
    // A name may end in one '*'. For "Tree*" the star is at 4 and size - 1 is 4, so it passes;
    // "a*b" gives 1 < 2 and fails, and so does "**" with 0 < 1. Without a star, find returns npos,
    // which is never below size - 1.
    m.name = name->to_text();
    if (m.name.find('*') < m.name.size() - 1 || m.name == "*")
      name->fail("\"" + m.name + "\" may hold a '*' only at its end, after at least one character");
  }
  if (const std::optional<ContentNode> tag = n.get("tag")) m.tag = tag->to_text();
  // The allowed layers are 0 to 31, so the default -1 cannot be a real layer and stands for no
  // layer condition; the last check below tests for it with m.layer < 0.
  m.layer = n.int_or("layer", -1, 0, 31);
  if (const std::optional<ContentNode> component = n.get("component")) {
    const std::string type = component->to_text();
    // The game's component types have to be in the registry before the lookup, because content may
    // be loaded before anything else has registered them. This runs again for each entry that
    // names a component, so register_game_types must tolerate repeated calls.
    register_game_types();
    m.component = stv::registry().find(type);
    if (!m.component) component->fail("no component type is named \"" + type + "\"");
  }
  if (const std::optional<ContentNode> field = n.get("field")) {
    const std::string name = field->to_text();
    // The field is looked up in the component's type, so the component has to be read first. Only
    // a Bool field is accepted, and a field never counts as a condition of its own in the last
    // check.
    if (!m.component) field->fail("a field needs the component it belongs to");
    m.field = m.component->find_field(name);
    if (!m.field || m.field->kind != stv::ValueKind::Bool)
      field->fail(m.component->name + " has no true/false field named \"" + name + "\"");
  }
  if (colliders)
    if (const std::optional<ContentNode> trigger = n.get("trigger")) m.trigger = trigger->to_bool();
  if (m.name.empty() && m.tag.empty() && m.layer < 0 && !m.component && !m.trigger)
    n.fail("a look entry needs at least one of name, tag, layer, component or trigger");
  return m;
}

// The table is searched in order for an exact, case-sensitive match. A new pattern needs a row in
// the table and a word in the message.
stv::Pattern read_pattern(const ContentNode& n) {
  static const std::pair<const char*, stv::Pattern> names[] = {
      {"plain", stv::Pattern::Plain},     {"grass", stv::Pattern::Grass},
      {"asphalt", stv::Pattern::Asphalt}, {"dashes", stv::Pattern::Dashes},
      {"stripes", stv::Pattern::Stripes}, {"windows", stv::Pattern::Windows}};
  const std::string s = n.to_text();
  for (const auto& [name, pattern] : names)
    if (s == name) return pattern;
  // No return follows, so this relies on fail not returning.
  n.fail("\"" + s + "\" is not a pattern (plain, grass, asphalt, dashes, stripes or windows)");
}

// The pattern members shared by solids and figure parts.
template <class T>
void read_pattern_of(const ContentNode& n, T& look) {
  // An absent pattern or accent leaves the default of the struct in place, while period and share
  // are set to 1 and 0.5 when absent, whatever the struct held before.
  if (const std::optional<ContentNode> pattern = n.get("pattern")) look.pattern = read_pattern(*pattern);
  if (const std::optional<ContentNode> accent = n.get("accent")) look.accent = read_color(*accent);
  look.period = n.float_or("period", 1, 0.05f, 1000);
  look.share = n.float_or("share", 0.5f, 0, 1);
}

// A figure named by a look entry; figures are listed before the entries that use them.
using FigureNames = std::map<std::string, int>;
// Returns the figure's index in the vector built by read_figures, which is what solids and markers
// store instead of the name.
int read_figure_name(const ContentNode& n, const FigureNames& figures) {
  const std::string name = n.to_text();
  const auto found = figures.find(name);
  if (found == figures.end()) n.fail("no figure is named \"" + name + "\"");
  return found->second;
}

// Reads one rule that says which solids it applies to and how they are drawn. The figures must be
// read before, since a figure name is turned into an index at once.
stv::SolidLook read_solid_look(const ContentNode& n, const FigureNames& figures) {
  n.allow_only({"kind", "name", "tag", "layer", "component", "field", "trigger", "color", "hidden", "pattern",
                "accent", "period", "share", "figure"});
  stv::SolidLook look;
  look.kind = n.at("kind").to_text();
  look.match = read_look_match(n, true);
  look.hidden = n.bool_or("hidden", false);
  // A hidden solid needs no colour, and one that is given anyway is not read; for a visible solid
  // the colour is required.
  if (!look.hidden) look.color = read_color(n.at("color"));
  read_pattern_of(n, look);
  if (const std::optional<ContentNode> figure = n.get("figure"))
    look.figure = read_figure_name(*figure, figures);
  return look;
}

// A shape and its size, as markers and figure parts give them: box and cabin a size, sphere a radius,
// cylinder and capsule a radius and height.
void read_shape(const ContentNode& n, stv::Solid::Shape& shape, stv::Vec3& size, const char* what) {
  // Writes its result into shape and size, so a marker and a figure part can share it. what is the
  // word for the messages, giving for example "a sphere marker takes no height".
  const ContentNode node = n.at("shape");
  const std::string s = node.to_text();
  const auto length = [&](const char* key) { return n.at(key).to_float(0.001f, 10000); };
  // Fails when a member is given that the chosen shape does not use. allow_only cannot catch this,
  // because its list covers the members of all shapes together.
  const auto refuse = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      if (n.has(key)) n.at(key).fail("a " + s + " " + what + " takes no " + key);
  };
  if (s == "box" || s == "cabin") {
    shape = s == "box" ? stv::Solid::Shape::Box : stv::Solid::Shape::Cabin;
    size = read_size(n.at("size"));
    refuse({"radius", "height"});
  } else if (s == "sphere") {
    shape = stv::Solid::Shape::Sphere;
    // The radius goes into all three components, so a radius of 2 gives a size of (2, 2, 2). These
    // are radii and not diameters, unlike the full size given for a box.
    size = stv::Vec3::one() * length("radius");
    refuse({"size", "height"});
  } else if (s == "cylinder" || s == "capsule") {
    shape = s == "cylinder" ? stv::Solid::Shape::Cylinder : stv::Solid::Shape::Capsule;
    const float radius = length("radius");
    // Radius in x and z, height in y: radius 1 and height 3 give (1, 3, 1). Code that uses the
    // size has to look at the shape to know what the numbers mean.
    size = {radius, length("height"), radius};
    refuse({"size"});
  } else {
    // Raised on the shape member rather than on the whole object, so the message points at the
    // wrong word.
    node.fail("\"" + s + "\" is not a " + what + " shape (box, cabin, sphere, cylinder or capsule)");
  }
}

// Only the three positive axes can be named; a swing the other way is written with negative
// degrees.
stv::Vec3 read_axis(const ContentNode& n) {
  const std::string s = n.to_text();
  if (s == "x") return stv::Vec3::right();
  if (s == "y") return stv::Vec3::up();
  if (s == "z") return stv::Vec3::forward();
  n.fail("\"" + s + "\" is not an axis (x, y or z)");
}

stv::FigureSwing read_swing(const ContentNode& n) {
  n.allow_only({"pivot", "axis", "degrees", "rate", "phase", "walk", "fullSpeed"});
  // Starts from the defaults of FigureSwing, and the optional members replace them one by one.
  // Only degrees is required.
  stv::FigureSwing swing;
  if (const std::optional<ContentNode> pivot = n.get("pivot")) swing.pivot = read_position(*pivot);
  if (const std::optional<ContentNode> axis = n.get("axis")) swing.axis = read_axis(*axis);
  swing.degrees = n.at("degrees").to_float(-180, 180);
  // The present value is passed as the fallback, so the default stays defined in FigureSwing
  // alone.
  swing.rate = n.float_or("rate", swing.rate, 0, 20);
  swing.phase = n.float_or("phase", 0, 0, 1);
  swing.walk = n.bool_or("walk", true);
  swing.full_speed = n.float_or("fullSpeed", swing.full_speed, 0.01f, 100);
  return swing;
}

// Reads one shape of a figure. Shape and its measures are required; center, turn, colour and swing
// keep the defaults of FigurePart when they are absent.
stv::FigurePart read_figure_part(const ContentNode& n) {
  n.allow_only({"shape", "center", "size", "radius", "height", "turn", "color", "pattern", "accent", "period",
                "share", "swing"});
  stv::FigurePart part;
  read_shape(n, part.shape, part.size, "part");
  if (const std::optional<ContentNode> center = n.get("center")) part.center = read_position(*center);
  if (const std::optional<ContentNode> turn = n.get("turn")) {
    // The angles are checked in degrees before they become a rotation, since the limits could no
    // longer be seen in the quaternion. The form !(d >= -360 && d <= 360) refuses NaN as well.
    const stv::Vec3 degrees = turn->to_vec3();
    for (float d : {degrees.x, degrees.y, degrees.z})
      if (!(d >= -360 && d <= 360)) turn->fail("each turn must lie within -360..360 degrees");
    part.rotation = stv::Quat::euler(degrees);
  }
  if (const std::optional<ContentNode> color = n.get("color")) part.color = read_color(*color);
  read_pattern_of(n, part);
  if (const std::optional<ContentNode> swing = n.get("swing")) part.swing = read_swing(*swing);
  return part;
}

// Figures by name, in document order; "base" starts a figure with the parts of one listed before it.
std::vector<stv::FigureLook> read_figures(const ContentNode& n, FigureNames& names) {
  std::vector<stv::FigureLook> figures;
  // A figure enters names only after its own parts are read, so a base can refer neither to itself
  // nor to a later figure, and a circle of bases cannot arise.
  for (const auto& [name, node] : n.members()) {
    node.allow_only({"extents", "base", "parts"});
    stv::FigureLook figure;
    figure.name = name;
    // The extents are required for every figure. A base passes on its parts but not its extents.
    figure.extents = read_size(node.at("extents"));
    // The parts of the base are copied, so what is added here leaves the base as it was. A base
    // with 3 parts and 2 parts listed here make a figure with 5, the copied ones first.
    if (const std::optional<ContentNode> base = node.get("base"))
      figure.parts = figures[static_cast<size_t>(read_figure_name(*base, names))].parts;
    for (stv::FigurePart& part : read_list(node.at("parts"), 1, read_figure_part))
      figure.parts.push_back(std::move(part));
    // The index is taken before push_back: the first figure gets 0, because the vector is still
    // empty.
    names[name] = static_cast<int>(figures.size());
    figures.push_back(std::move(figure));
  }
  return figures;
}

stv::SceneryLook read_scenery(const ContentNode& n) {
  // Of these members only roads and ground are required. The others fall back on a default, so a
  // file can change one measure and leave the rest alone.
  n.allow_only({"roads",        "ground",
                "seed",         "drawDistance",
                "line",         "lineWidth",
                "dash",         "dashGap",
                "edgeInset",    "kerb",
                "kerbAccent",   "kerbWidth",
                "kerbHeight",   "kerbStripe",
                "trunk",        "leaves",
                "treeSpacing",  "treeNear",
                "treeFar",      "buildings",
                "windows",      "buildingSpacing",
                "buildingNear", "buildingFar",
                "clearance"});
  stv::SceneryLook l;
  // Limits the names itself, as read_look_match does not. trigger is absent from this list because
  // it is not read when colliders is false.
  const auto match = [](const ContentNode& m) {
    m.allow_only({"name", "tag", "layer", "component", "field"});
    return read_look_match(m, false);
  };
  l.roads = match(n.at("roads"));
  l.ground = match(n.at("ground"));
  l.seed = static_cast<uint32_t>(n.int_or("seed", 1, 0));
  // into is both the fallback and the place for the result, so an absent member leaves the default
  // of SceneryLook unchanged. This lambda hides the metres function above within this reader.
  const auto metres = [&](const char* key, float& into, float least = 0) {
    into = n.float_or(key, into, least, 10000);
  };
  const auto color = [&](const char* key, stv::Color& into) {
    if (const std::optional<ContentNode> c = n.get(key)) into = read_color(*c);
  };
  // The third argument is the smallest value allowed. Widths, dashes and stripes pass one above 0,
  // while calls without it accept 0.
  metres("drawDistance", l.draw_distance, 1);
  color("line", l.line);
  metres("lineWidth", l.line_width, 0.01f);
  metres("dash", l.dash, 0.1f);
  metres("dashGap", l.dash_gap, 0.1f);
  metres("edgeInset", l.edge_inset);
  color("kerb", l.kerb);
  color("kerbAccent", l.kerb_accent);
  metres("kerbWidth", l.kerb_width, 0.01f);
  metres("kerbHeight", l.kerb_height, 0.01f);
  metres("kerbStripe", l.kerb_stripe, 0.1f);
  color("trunk", l.trunk);
  color("leaves", l.leaves);
  metres("treeSpacing", l.tree_spacing);
  metres("treeNear", l.tree_near);
  metres("treeFar", l.tree_far);
  // A given list replaces the default colours as a whole, and an empty list is accepted.
  if (const std::optional<ContentNode> walls = n.get("buildings"))
    l.buildings = read_list(*walls, 0, read_color);
  color("windows", l.windows);
  metres("buildingSpacing", l.building_spacing);
  metres("buildingNear", l.building_near);
  metres("buildingFar", l.building_far);
  metres("clearance", l.clearance);
  // Equal distances pass; only a far limit below the near one is refused. Both values must have
  // been read before the comparison.
  if (l.tree_far < l.tree_near) n.at("treeFar").fail("trees cannot stand further in than treeNear");
  if (l.building_far < l.building_near)
    n.at("buildingFar").fail("buildings cannot stand further in than buildingNear");
  return l;
}

// Every member is optional and keeps the default of ChaseLook. The rates start at 0.1 and not 0,
// while mostLag, clearance and widen may be 0.
stv::ChaseLook read_chase(const ContentNode& n) {
  n.allow_only({"turnRate", "riseRate", "mostLag", "returnRate", "clearance", "widen", "widenSpeed"});
  stv::ChaseLook c;
  c.turn_rate = n.float_or("turnRate", c.turn_rate, 0.1f, 100);
  c.rise_rate = n.float_or("riseRate", c.rise_rate, 0.1f, 100);
  c.most_lag = n.float_or("mostLag", c.most_lag, 0, 100);
  c.return_rate = n.float_or("returnRate", c.return_rate, 0.1f, 100);
  c.clearance = n.float_or("clearance", c.clearance, 0, 10);
  c.widen = n.float_or("widen", c.widen, 0, 60);
  c.widen_speed = n.float_or("widenSpeed", c.widen_speed, 1, 1000);
  return c;
}

// The counterpart of read_solid_look for markers. A colour and a shape are always required, even
// when a figure is named, and a trigger condition is not accepted.
stv::MarkerLook read_marker_look(const ContentNode& n, const FigureNames& figures) {
  n.allow_only({"kind", "name", "tag", "layer", "component", "field", "shape", "center", "size", "radius",
                "height", "color", "figure"});
  stv::MarkerLook look;
  look.kind = n.at("kind").to_text();
  look.match = read_look_match(n, false);
  if (const std::optional<ContentNode> center = n.get("center")) look.center = read_position(*center);
  look.color = read_color(n.at("color"));
  read_shape(n, look.shape, look.size, "marker");
  if (const std::optional<ContentNode> figure = n.get("figure"))
    look.figure = read_figure_name(*figure, figures);
  return look;
}

}  // namespace

// ---------------------------------------------------------------- the files

AppContent read_app_content(const ContentNode& root) {
  // The two keys under remoteConfig are read as plain words, while the version may also hold '.',
  // '-' and '+', so "1.4.0-beta" is accepted and "1.4 beta" is not.
  root.allow_only({"version", "gameLink", "remoteConfig"});
  AppContent app;
  app.version = root.at("version").to_text();
  if (app.version.size() > 32 || !all_of_chars(app.version, [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '+';
      }))
    root.at("version").fail("\"" + app.version +
                            "\" is not a version (letters, digits, '.', '-', '+'; at most 32)");
  app.gameLink = read_url(root.at("gameLink"));
  const ContentNode remote = root.at("remoteConfig");
  remote.allow_only({"versionCheckConfigKey", "liveVersionKey"});
  app.versionCheckConfigKey = read_word(remote.at("versionCheckConfigKey"));
  app.liveVersionKey = read_word(remote.at("liveVersionKey"));
  return app;
}

LevelsContent read_levels_content(const ContentNode& root) {
  root.allow_only({"playableLevels", "playableDriftLevels", "playableRaceLevels", "playableWOODRAMPLevels",
                   "jump", "megaRamp", "race", "woodRamp", "DriftTargetScore"});
  LevelsContent l;
  // The tables come first because their sizes set the limits for the values below. Each call pairs
  // a key with its mode, and the mode decides which members and finishes the levels may have.
  l.levels = read_table(root.at("jump"), kJumpLevels, PlayMode::FreeRoam);
  l.MegaRams_Levels = read_table(root.at("megaRamp"), kMegaRampLevels, PlayMode::MegaRamp);
  l.Race_Levels = read_table(root.at("race"), kRaceLevels, PlayMode::Race);
  l.WoodRamp_Levels = read_table(root.at("woodRamp"), kWoodRampLevels, PlayMode::WoodenRamp);
  // The next-level button moves below playableLevels and draws from 0..playableLevels-2.
  l.playableLevels = root.at("playableLevels").to_int(2, static_cast<int>(l.levels.size()));
  l.playableDriftLevels = read_playable(root.at("playableDriftLevels"), 1000);
  l.playableRaceLevels = read_playable(root.at("playableRaceLevels"), 1000);
  l.playableWOODRAMPLevels = read_playable(root.at("playableWOODRAMPLevels"), 1000);
  // Both ramp modes read the drift target of whichever of their levels was drawn.
  const size_t drift_targets = std::max(l.MegaRams_Levels.size(), l.WoodRamp_Levels.size());
  // The longer of the two tables sets the minimum. With 6 mega-ramp levels and 3 wood-ramp levels
  // at least 6 targets are needed, so the index of any level in either table finds an entry. More
  // targets than that are accepted.
  l.DriftTargetScore = read_list(root.at("DriftTargetScore"), drift_targets,
                                 [](const ContentNode& n) { return n.to_int(0, kMaxAmount); });
  return l;
}

// Takes the levels already read, because the level selection must not offer a button for a jump
// level that does not exist.
ScenesContent read_scenes_content(const ContentNode& root, const LevelsContent& levels) {
  root.allow_only({"Splash", "LoadingScreen", "MainMenu", "PlayerSelection", "LevelSelection", "Gameplay"});
  ScenesContent s;

  const ContentNode splash = root.at("Splash");
  splash.allow_only({"time", "NextScene"});
  s.splash.time = splash.at("time").to_float(0, 60);
  s.splash.NextScene = read_scene_name(splash.at("NextScene"));
  // Checked separately, because read_scene_name accepts "Splash" as a known scene and the game
  // would then return to the splash for ever.
  if (s.splash.NextScene == "Splash") splash.at("NextScene").fail("the splash cannot lead to itself");

  const ContentNode loading = root.at("LoadingScreen");
  loading.allow_only({"waitTime"});
  // The bar's progress is elapsed / waitTime.
  s.waitTime = loading.at("waitTime").to_float(0.1f, 60);

  const ContentNode menu = root.at("MainMenu");
  menu.allow_only({"NextScene", "links", "dailyRewardTime"});
  s.main_menu.NextScene = read_scene_name(menu.at("NextScene"));
  s.main_menu.dailyRewardTime = menu.at("dailyRewardTime").to_float(0, 7 * 86400);
  // Maps each link name to the JSON pointer of its first use, so the message for a second use can
  // say where the first one is.
  std::map<std::string, std::string> link_names;
  for (const ContentNode& l : menu.at("links").items()) {
    l.allow_only({"name", "link", "caption"});
    // The values are given by position and must follow the field order of LinkContent. Name and
    // address are both strings, so swapping them would still compile.
    LinkContent link{read_word(l.at("name")), read_url(l.at("link")), read_caption(l.at("caption"))};
    if (!link_names.emplace(link.name, l.pointer()).second)
      l.at("name").fail("\"" + link.name + "\" is used twice (also " + link_names[link.name] + ")");
    s.main_menu.links.push_back(std::move(link));
  }

  const ContentNode showroom = root.at("PlayerSelection");
  showroom.allow_only({"PreviousScene", "NextScene", "ifCustomization"});
  s.player_selection.PreviousScene = read_scene_name(showroom.at("PreviousScene"));
  s.player_selection.NextScene = read_scene_name(showroom.at("NextScene"));
  s.player_selection.ifCustomization = showroom.at("ifCustomization").to_bool();

  // A level button plays the jump level of its number.
  const int jump_levels = static_cast<int>(levels.levels.size());
  const ContentNode select = root.at("LevelSelection");
  select.allow_only({"PreviousScene", "NextScene", "Locked", "PlayableLevels", "buttons"});
  s.level_selection.PreviousScene = read_scene_name(select.at("PreviousScene"));
  s.level_selection.NextScene = read_scene_name(select.at("NextScene"));
  s.level_selection.Locked = select.at("Locked").to_bool();
  // Both counts run from 1 to the size of the jump table: with 19 jump levels, 19 passes and 20
  // fails.
  s.level_selection.PlayableLevels = select.at("PlayableLevels").to_int(1, jump_levels);
  s.level_selection.buttons = select.at("buttons").to_int(1, jump_levels);

  const ContentNode play = root.at("Gameplay");
  play.allow_only({"PreviousScene", "MainMenu", "minAirTimeThreshold", "TimerPaused", "SpinTimeRemaining",
                   "SpinRestartTime", "SpinContinueAdverts", "DriftAngleOffset", "DriftSpeed",
                   "TimeoutThreshold", "Cam_Far"});
  s.gameplay.PreviousScene = read_scene_name(play.at("PreviousScene"));
  s.gameplay.MainMenu = read_scene_name(play.at("MainMenu"));
  s.gameplay.minAirTimeThreshold = play.at("minAirTimeThreshold").to_float(0, 10);
  s.gameplay.TimerPaused = play.at("TimerPaused").to_bool();
  s.gameplay.SpinTimeRemaining = play.at("SpinTimeRemaining").to_float(0, 86400);
  // This member and SpinContinueAdverts may be left out and then keep the default of the struct;
  // the other members of Gameplay are required.
  s.gameplay.SpinRestartTime = play.float_or("SpinRestartTime", s.gameplay.SpinRestartTime, 1, 86400);
  s.gameplay.SpinContinueAdverts = play.int_or("SpinContinueAdverts", s.gameplay.SpinContinueAdverts, 0, 2);
  s.gameplay.DriftAngleOffset = play.at("DriftAngleOffset").to_float(0, 180);
  s.gameplay.DriftSpeed = play.at("DriftSpeed").to_float(0, 1000);
  s.gameplay.TimeoutThreshold = play.at("TimeoutThreshold").to_float(0, 60);
  // The count has to match exactly, since a position in this list stands for a memory tier; a
  // shorter list would leave a tier without a distance.
  const ContentNode far = play.at("Cam_Far");
  if (far.size() != kMemoryTiers)
    far.fail("expected 4 far-clip distances, one per memory tier, got " + std::to_string(far.size()));
  for (const ContentNode& n : far.items()) s.gameplay.Cam_Far.push_back(n.to_float(1, 100000));
  return s;
}

VehiclesContent read_vehicles_content(const ContentNode& root) {
  root.allow_only({"showroom", "gameplay", "phone"});
  VehiclesContent v;
  const ContentNode showroom = root.at("showroom");
  // The list is read completely before the loop, which then compares the entries. showroom.at(i)
  // and v.showroom[i] are the same vehicle.
  v.showroom = read_list(showroom, 1, read_showroom_vehicle);
  std::map<int, std::string> ids;
  for (size_t i = 0; i < v.showroom.size(); ++i) {
    const ContentNode n = showroom.at(i);
    const ShowroomVehicle& s = v.showroom[i];
    // emplace does not overwrite an existing entry. When fresh is false, it still points at the
    // first vehicle with this ID, and its pointer goes into the message.
    if (auto [it, fresh] = ids.emplace(s.playerID, n.pointer()); !fresh)
      n.at("playerID")
          .fail("playerID " + std::to_string(s.playerID) + " is used twice (also " + it->second + ")");
    // The showroom never reads the first vehicle's lock from the save data, so it could never open.
    if (i == 0 && s.Locked) n.at("Locked").fail("the first vehicle must be unlocked");
    // One way of unlocking is enough. The rule holds even for a later vehicle whose Locked is
    // false.
    if (i > 0 && !s.UnlockThroughCoins && !s.UnlockThroughGems && !s.UnlockThroughWatchVideo)
      n.fail("a vehicle after the first needs a way to unlock it (coins, gems or a video)");
  }

  const ContentNode gameplay = root.at("gameplay");
  // The sizes are compared before the IDs, because the loop below reads both lists with one index.
  v.gameplay = read_list(gameplay, 1, read_gameplay_vehicle);
  // The stored "selectedPlayer" indexes both lists.
  if (v.gameplay.size() != v.showroom.size())
    gameplay.fail("expected " + std::to_string(v.showroom.size()) + " vehicles, as many as /showroom, got " +
                  std::to_string(v.gameplay.size()));
  // Equal sizes are not enough: the same vehicles in another order would make one stored index
  // show one car and drive another. Showroom IDs 1, 2, 3 against gameplay IDs 1, 3, 2 fail at
  // index 1.
  for (size_t i = 0; i < v.gameplay.size(); ++i)
    if (v.gameplay[i].playerID != v.showroom[i].playerID)
      gameplay.at(i)
          .at("playerID")
          .fail("expected " + std::to_string(v.showroom[i].playerID) + ", the playerID of /showroom/" +
                std::to_string(i) + " (both lists are in the same order)");

  const ContentNode phone = root.at("phone");
  if (phone.size() > kPhoneSlots)
    phone.fail("the phone calls at most " + std::to_string(kPhoneSlots) + " vehicles, got " +
               std::to_string(phone.size()));
  for (const ContentNode& n : phone.items()) {
    const int id = n.to_int(0, 1000000);
    // Searching for the first match is enough, because the IDs were found to be unique in the
    // showroom and equal in both lists.
    auto it =
        std::find_if(v.gameplay.begin(), v.gameplay.end(), [id](const auto& g) { return g.playerID == id; });
    if (it == v.gameplay.end()) n.fail("no vehicle has playerID " + std::to_string(id));
    // Stores the position in the gameplay list and not the ID. With the IDs 5, 9 and 7, a phone
    // entry of 7 is stored as 2.
    v.phone.push_back(static_cast<int>(it - v.gameplay.begin()));
  }
  return v;
}

WheelContent read_wheel_content(const ContentNode& root) {
  root.allow_only({"prizes", "AllReward", "cost"});
  WheelContent w;
  const ContentNode prizes = root.at("prizes");
  // The exact count also makes the fixed indexes used below valid, so this check has to stay ahead
  // of them.
  if (prizes.size() != kWheelSegments)
    prizes.fail("expected 10 prizes, one per segment, got " + std::to_string(prizes.size()));
  for (const ContentNode& n : prizes.items()) w.prizes.push_back(n.to_int(0, kMaxAmount));
  // The reward panel's captions name these amounts, and the doubled award pays them again.
  const std::pair<size_t, int> captioned[] = {{1, 500}, {9, 500}, {3, 300}, {6, 200}};
  // Goes by index from 0. A prize of 250 at index 3 fails, because that segment is captioned 300;
  // a segment not listed here may hold any amount up to kMaxAmount.
  for (auto [segment, amount] : captioned)
    if (w.prizes[segment] != amount)
      prizes.at(segment).fail("segment " + std::to_string(segment) + " is captioned \"" +
                              std::to_string(amount) + "\", so its prize must be " + std::to_string(amount));
  const ContentNode pictures = root.at("AllReward");
  if (pictures.size() != kWheelSegments)
    pictures.fail("expected 10 pictures, one per segment, got " + std::to_string(pictures.size()));
  // Picture i belongs to prize i, so the two lists have to be reordered together.
  for (const ContentNode& n : pictures.items()) w.AllReward.push_back(read_word(n));
  w.cost = root.at("cost").to_int(0, kMaxAmount);
  return w;
}

PetsContent read_pets_content(const ContentNode& root) {
  root.allow_only({"pets", "companion"});
  PetsContent p;
  p.pets = read_list(root.at("pets"), 1, [](const ContentNode& n) {
    n.allow_only({"name", "world"});
    return PetContent{read_word(n.at("name")), read_pose(n.at("world"))};
  });
  // The companion is an index into the pets, so the pets are read first. With 3 pets it may be 0
  // to 2, and as the list needs at least one pet, the range is never empty.
  p.companion = root.at("companion").to_int(0, static_cast<int>(p.pets.size()) - 1);
  return p;
}

namespace {

// std::to_chars without a precision writes the shortest text that reads back as the same float, so
// 0.1f shows as 0.1. It adds no terminating null, which is why the string is built from the start
// of the buffer and the returned end pointer.
std::string shortest(float v) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

CheckpointContent read_checkpoint(const ContentNode& n) {
  n.allow_only(
      {"position", "minDistance", "maxDistance", "minScale", "maxScale", "minYPosition", "maxYPosition"});
  CheckpointContent c;
  c.position = read_position(n.at("position"));
  // Pairs each member name with the address of its field. A member that is absent leaves the
  // default of CheckpointContent in place.
  for (auto [key, value] : {std::pair{"minDistance", &c.minDistance},
                            {"maxDistance", &c.maxDistance},
                            {"minScale", &c.minScale},
                            {"maxScale", &c.maxScale},
                            {"minYPosition", &c.minYPosition},
                            {"maxYPosition", &c.maxYPosition}})
    if (const std::optional<ContentNode> v = n.get(key)) *value = v->to_float(-10000, 10000);
  // Compared after the defaults are filled in, so giving only one of the two can fail against the
  // default of the other. Scale and y position have no such rule, so their minimum may lie above
  // their maximum.
  if (c.minDistance > c.maxDistance)
    n.fail("minDistance (" + shortest(c.minDistance) + ") is greater than maxDistance (" +
           shortest(c.maxDistance) + ")");
  return c;
}

RoadKind read_road_kind(const ContentNode& n) {
  const std::string s = n.to_text();
  if (s == "straight") return RoadKind::Straight;
  if (s == "curve") return RoadKind::Curve;
  if (s == "runUp") return RoadKind::RunUp;
  n.fail("\"" + s + "\" is not a kind of road piece (straight, curve or runUp)");
}

// Nodes by name, pieces between them: every name known, every node reachable from the first.
RoadGraph read_roads(const ContentNode& n) {
  n.allow_only({"width", "nodes", "pieces"});
  RoadGraph g;
  // The width of the network is the fallback for pieces that give none; without either, a piece is
  // 12 wide. Both are held to 3 to 60.
  const float default_width = n.float_or("width", 12, 3, 60);
  const ContentNode nodes = n.at("nodes");
  for (const ContentNode& node : nodes.items_at_least(2)) {
    node.allow_only({"name", "position"});
    const std::string name = read_word(node.at("name"));
    // Names must be unique because pieces refer to nodes by name. find_node gives an index, or a
    // negative number for an unknown name.
    if (g.find_node(name) >= 0) node.at("name").fail("node \"" + name + "\" is named twice");
    g.add_node(name, read_position(node.at("position")));
  }
  // Turns a from or to reference into a node index. All nodes are added before the first piece is
  // read, so a piece may name any of them wherever it stands in the file.
  const auto node_named = [&](const ContentNode& ref) {
    const std::string name = ref.to_text();
    const int i = g.find_node(name);
    if (i < 0) ref.fail("no road node is named \"" + name + "\"");
    return i;
  };
  const ContentNode pieces = n.at("pieces");
  for (const ContentNode& piece : pieces.items_at_least(1)) {
    piece.allow_only({"name", "kind", "from", "to", "via", "width"});
    const RoadKind kind = read_road_kind(piece.at("kind"));
    const int from = node_named(piece.at("from")), to = node_named(piece.at("to"));
    if (from == to) piece.at("to").fail("a piece joins two different nodes");
    // Stays empty for straight pieces and run-ups, for which a via member is refused. A curve
    // needs at least one point.
    std::vector<Vec3> via;
    if (kind == RoadKind::Curve)
      via = read_list(piece.at("via"), 1, read_position);
    else if (piece.has("via"))
      piece.at("via").fail("only a curve passes through via points");
    // A piece without a name is named after its ends: from "Harbour" to "Bridge" gives
    // "Harbour_Bridge". Piece names are not checked for being unique; they appear in the placement
    // messages.
    const std::string name = piece.has("name") ? read_word(piece.at("name"))
                                               : g.nodes()[static_cast<size_t>(from)].name + "_" +
                                                     g.nodes()[static_cast<size_t>(to)].name;
    g.add_piece(name, kind, from, to, piece.float_or("width", default_width, 3, 60), via);
  }
  // Called once after the loop, when all pieces are known, and before the network is used to
  // measure any distance.
  g.align_curves();
  // A run-up leads to its ramp and nowhere else.
  for (size_t i = 0; i < g.pieces().size(); ++i) {
    // Pieces were added in file order, so piece i here is pieces.at(i) in the file. The run-up
    // itself is among the pieces at its end node, so a count of 1 means nothing else joins there
    // and 2 already fails.
    const RoadPiece& p = g.pieces()[i];
    if (p.kind == RoadKind::RunUp && g.pieces_at(p.to).size() > 1)
      pieces.at(i).at("to").fail("a run-up ends at its ramp, but node \"" +
                                 g.nodes()[static_cast<size_t>(p.to)].name + "\" joins other pieces");
  }
  // Only the first lost node is reported. Its index is also its place in the file, as the nodes
  // were added in that order.
  if (const std::vector<int> lost = g.unreachable_nodes(); !lost.empty())
    nodes.at(static_cast<size_t>(lost.front()))
        .fail("node \"" + g.nodes()[static_cast<size_t>(lost.front())].name +
              "\" cannot be reached along the roads from \"" + g.nodes().front().name + "\"");
  return g;
}

// A distance for a message: one decimal and its unit.
std::string distance_text(float v) {
  char out[32];
  std::snprintf(out, sizeof out, "%.1f m", static_cast<double>(v));
  return out;
}

// How far beyond a road's edge each kind of placed object may lie: start points, cameras and stops stand
// on the road the player drives, a parking spot or a pickup may lie beside it.
constexpr float kOnRoad = 0, kBesideRoad = 4;

// Measures from the nearest road piece, using half its width as the distance from centre line to
// edge. With 3 m beyond the edge, a parking spot passes because kBesideRoad is 4, and a bus stop
// fails because kOnRoad is 0. n is used only for the failure and at is the point measured, so the
// caller must pass a matching pair.
void check_on_road(const RoadGraph& roads, const ContentNode& n, Vec3 at, float tolerance,
                   const std::string& what) {
  const RoadPoint near = *roads.nearest(at);  // the loader has refused a network without pieces
  const RoadPiece& piece = roads.pieces()[static_cast<size_t>(near.piece)];
  const float beyond = near.beyond_edge(piece.width / 2);
  if (beyond > tolerance)
    n.fail(what + " lies " + distance_text(beyond) + " beyond the edge of the nearest road (\"" + piece.name +
           "\"); at most " + distance_text(tolerance) + " is allowed");
}

// Runs over the finished world and the JSON it came from side by side: the values give the
// positions, the nodes give the place for the message. Walls, water, areas, poles and traffic are
// not measured against the roads.
void check_placements(const ContentNode& root, const WorldContent& w) {
  const ContentNode starts = root.at("startPoints");
  for (auto [key, points] : {std::pair{"jump", &w.startPoints.jump},
                             {"megaRamp", &w.startPoints.megaRamp},
                             {"race", &w.startPoints.race},
                             {"woodRamp", &w.startPoints.woodRamp}})
    for (size_t i = 0; i < points->size(); ++i)
      check_on_road(w.roads, starts.at(key).at(i), (*points)[i].position, kOnRoad, "the start point");
  // position is a function from index to point, because the lists hold different types: a pickup
  // has its position directly, a camera inside its volume and a bus stop inside its pose.
  const auto each = [&](const char* key, float tolerance, const char* what, auto position) {
    const ContentNode list = root.at(key);
    for (size_t i = 0; i < list.size(); ++i) check_on_road(w.roads, list.at(i), position(i), tolerance, what);
  };
  each("parkingSpots", kBesideRoad, "the parking spot", [&](size_t i) { return w.parkingSpots[i].position; });
  each("speedCameras", kOnRoad, "the speed camera",
       [&](size_t i) { return w.speedCameras[i].volume.position; });
  each("busStops", kOnRoad, "the bus stop", [&](size_t i) { return w.busStops[i].pose.position; });
  each("pickups", kBesideRoad, "the pickup", [&](size_t i) { return w.pickups[i].position; });
  // A building keeps its whole footprint off the roads.
  if (w.buildings.empty()) return;
  // Fetched only after the test for an empty list, because buildings is an optional member and at
  // is meant for one that exists.
  const ContentNode buildings = root.at("buildings");
  for (size_t i = 0; i < w.buildings.size(); ++i) {
    const Volume& b = w.buildings[i];
    const RoadPoint near = *w.roads.nearest(b.position);
    const RoadPiece& piece = w.roads.pieces()[static_cast<size_t>(near.piece)];
    // Half the diagonal of the footprint is the radius of a circle that holds the building at any
    // yaw, so the yaw need not be read. A building of 6 by 8 beside a road 12 wide gives 10 / 2 +
    // 12 / 2 = 11; with its middle 11 m away it passes, at 10 m it fails.
    const float reach = std::hypot(b.size.x, b.size.z) / 2 + piece.width / 2;
    if (near.distance < reach)
      buildings.at(i).fail("the building stands on the road \"" + piece.name + "\" (its middle is " +
                           distance_text(near.distance) + " from the road's centre line, at least " +
                           distance_text(reach) + " is needed)");
  }
}

// A race runs on the roads: its grid, its checkpoints and its finish lie on them (levels.json, checked once
// the world's roads are known).
void check_race_courses(const ContentNode& levels, const LevelsContent& l, const RoadGraph& roads) {
  // Needs the JSON as well as the levels read from it, so that a failure points into the levels
  // file although the roads come from the world file.
  const ContentNode races = levels.at("race");
  for (size_t i = 0; i < l.Race_Levels.size(); ++i) {
    const LevelContent& race = l.Race_Levels[i];
    const ContentNode n = races.at(i);
    // Grid, checkpoints, finish and rivals all use kOnRoad, so a point even slightly beyond the
    // edge is refused. Only the points themselves are measured, not the way between them.
    check_on_road(roads, n.at("SpawnPoint"), race.SpawnPoint.position, kOnRoad, "the race's grid");
    for (size_t k = 0; k < race.checkpoints.size(); ++k)
      check_on_road(roads, n.at("checkpoints").at(k), race.checkpoints[k], kOnRoad, "the checkpoint");
    check_on_road(roads, n.at("finish"), race.finish.volume.position, kOnRoad, "the finish");
    for (size_t k = 0; k < race.ai.size(); ++k)
      check_on_road(roads, n.at("ai").at(k).at("spawn"), race.ai[k].spawn.position, kOnRoad, "the rival");
  }
}

}  // namespace

// Reads the world part by part and measures the placements last. Most lists may be empty but must
// be present; checkpoints, walls and buildings may be missing altogether. The start points need at
// least one entry for each mode.
WorldContent read_world_content(const ContentNode& root) {
  root.allow_only({"roads", "character", "TelePortToJum", "TpsSp", "startPoints", "pickups", "speedCameras",
                   "water", "areas", "checkpoints", "walls", "parkingSpots", "parkingDoubleReward",
                   "busStops", "trafficAreas", "poles", "buildings"});
  WorldContent w;
  w.roads = read_roads(root.at("roads"));
  w.character = read_pose(root.at("character"));
  w.TelePortToJum = read_pose(root.at("TelePortToJum"));
  w.TpsSp = read_pose(root.at("TpsSp"));

  const ContentNode starts = root.at("startPoints");
  starts.allow_only({"jump", "megaRamp", "race", "woodRamp"});
  w.startPoints.jump = read_list(starts.at("jump"), 1, read_volume);
  w.startPoints.megaRamp = read_list(starts.at("megaRamp"), 1, read_volume);
  w.startPoints.race = read_list(starts.at("race"), 1, read_volume);
  w.startPoints.woodRamp = read_list(starts.at("woodRamp"), 1, read_volume);

  w.pickups = read_list(root.at("pickups"), 0, [](const ContentNode& n) {
    n.allow_only({"kind", "position"});
    const ContentNode kind = n.at("kind");
    const std::string k = kind.to_text();
    PickupContent p;
    if (k == "fuel")
      p.kind = PickupKind::Fuel;
    else if (k == "coin")
      p.kind = PickupKind::Coin;
    else if (k == "nos")
      p.kind = PickupKind::Nos;
    else
      kind.fail("\"" + k + "\" is not a pickup kind (fuel, coin or nos)");
    p.position = read_position(n.at("position"));
    return p;
  });
  w.speedCameras = read_list(root.at("speedCameras"), 0, [](const ContentNode& n) {
    n.allow_only({"position", "size", "yaw", "ReqSpeed", "Reward"});
    // Uses read_volume_of, like water, areas and traffic areas, because the volume shares its
    // object with further members that read_volume would refuse.
    return SpeedCameraContent{read_volume_of(n), n.at("ReqSpeed").to_int(1, 1000),
                              n.at("Reward").to_int(0, kMaxAmount)};
  });
  w.water = read_list(root.at("water"), 0, [](const ContentNode& n) {
    n.allow_only({"position", "size", "yaw", "spawnPoint"});
    return WaterContent{read_volume_of(n), read_pose(n.at("spawnPoint"))};
  });
  w.areas = read_list(root.at("areas"), 0, [](const ContentNode& n) {
    n.allow_only({"position", "size", "yaw", "Offroad"});
    return AreaContent{read_volume_of(n), n.at("Offroad").to_bool()};
  });
  if (const std::optional<ContentNode> checkpoints = root.get("checkpoints"))
    w.checkpoints = read_list(*checkpoints, 0, read_checkpoint);
  if (const std::optional<ContentNode> walls = root.get("walls")) w.walls = read_list(*walls, 0, read_volume);
  w.parkingSpots = read_list(root.at("parkingSpots"), 0, read_volume);
  w.parkingDoubleReward = root.at("parkingDoubleReward").to_int(0, 1000000);
  w.busStops = read_list(root.at("busStops"), 0, [](const ContentNode& n) {
    // The keys are spelled as the file has them, "tolarance" included, so correcting the spelling
    // here alone would make existing files fail.
    n.allow_only({"position", "yaw", "tolarance", "maxSpeed", "areaFriction", "tolaranceAreaFriction",
                  "angleDifferenceTolarance", "showOnEnter", "entercolor", "exitcolor", "markerEffectHeight",
                  "markerEffectSpeed"});
    BusStopContent b;
    b.pose = {read_position(n.at("position")), read_yaw(n)};
    b.tolarance = read_vec2(n.at("tolarance"));
    b.maxSpeed = n.at("maxSpeed").to_float(0, 1000);
    b.areaFriction = n.at("areaFriction").to_float(0, 1000);
    b.tolaranceAreaFriction = n.at("tolaranceAreaFriction").to_float(0, 1000);
    b.angleDifferenceTolarance = n.at("angleDifferenceTolarance").to_float(0, 180);
    b.showOnEnter = n.at("showOnEnter").to_bool();
    b.entercolor = read_color(n.at("entercolor"));
    b.exitcolor = read_color(n.at("exitcolor"));
    b.markerEffectHeight = n.at("markerEffectHeight").to_float(0, 100);
    b.markerEffectSpeed = n.at("markerEffectSpeed").to_float(0, 100);
    return b;
  });
  w.trafficAreas = read_list(root.at("trafficAreas"), 0, [](const ContentNode& n) {
    n.allow_only({"position", "size", "yaw", "vehicles"});
    // A traffic area needs at least one vehicle, although the list of areas itself may be empty.
    return TrafficAreaContent{read_volume_of(n), read_list(n.at("vehicles"), 1, read_pose)};
  });
  w.poles = read_list(root.at("poles"), 0, read_position);
  if (const std::optional<ContentNode> buildings = root.get("buildings"))
    w.buildings = read_list(*buildings, 0, read_volume);
  // Has to come after the roads and all placed lists are filled, since it looks up entries of w by
  // the indexes of the JSON lists.
  check_placements(root, w);
  return w;
}

AdsContent read_ads_content(const ContentNode& root) {
  root.allow_only({"_TestAds", "release", "test"});
  AdsContent a;
  a.TestAds = root.at("_TestAds").to_bool();
  // Both sets are read and checked whatever _TestAds says, so a mistake in the set not in use is
  // found at load and not when the switch is changed.
  a.release = read_ids(root.at("release"));
  a.test = read_ids(root.at("test"));
  return a;
}

stv::WorldLook read_look_content(const ContentNode& root) {
  root.allow_only({"sky", "solid", "trigger", "unmatchedTriggers", "wheel", "wheelHub", "wheelWidth", "fog",
                   "figures", "solids", "markers", "scenery", "chase"});
  stv::WorldLook look;
  look.sky = read_color(root.at("sky"));
  look.solid = read_color(root.at("solid"));
  look.trigger = read_color(root.at("trigger"));
  look.unmatched_triggers = root.at("unmatchedTriggers").to_bool();
  look.wheel = read_color(root.at("wheel"));
  look.wheel_hub = read_color(root.at("wheelHub"));
  look.wheel_width = root.at("wheelWidth").to_float(0.01f, 10);
  look.fog = root.float_or("fog", 0, 0, 100000);
  // Filled by read_figures and then used by the solids and markers, so the figures must be read
  // before both. Without a figures member it stays empty, and an entry that names a figure fails.
  FigureNames figures;
  if (const std::optional<ContentNode> f = root.get("figures")) look.figures = read_figures(*f, figures);
  look.solids =
      read_list(root.at("solids"), 0, [&](const ContentNode& n) { return read_solid_look(n, figures); });
  look.markers =
      read_list(root.at("markers"), 0, [&](const ContentNode& n) { return read_marker_look(n, figures); });
  if (const std::optional<ContentNode> scenery = root.get("scenery")) look.scenery = read_scenery(*scenery);
  if (const std::optional<ContentNode> chase = root.get("chase")) look.chase = read_chase(*chase);
  return look;
}

CaptionsContent read_captions_content(const ContentNode& root) {
  root.allow_only({"missions", "results"});
  CaptionsContent c;
  const ContentNode missions = root.at("missions");
  // In the order of the stored "Mode" that each kind plays under.
  missions.allow_only({"jump", "race", "megaRamp", "woodRamp"});
  // The position in c.missions is the stored mode number, so this order must not change: jump is
  // 0, race 1, megaRamp 2 and woodRamp 3. It differs from the order of the tables in
  // read_levels_content.
  for (const char* kind : {"jump", "race", "megaRamp", "woodRamp"}) {
    const ContentNode m = missions.at(kind);
    m.allow_only({"title", "offer", "failed"});
    // The offer and the failure text may run to kSentenceLength, while the title uses the default
    // limit of read_caption.
    c.missions.push_back({read_caption(m.at("title")), read_caption(m.at("offer"), kSentenceLength),
                          read_caption(m.at("failed"), kSentenceLength)});
  }
  const ContentNode results = root.at("results");
  results.allow_only({"completed", "failed", "failedFreeRoam", "missionCompleted", "earned", "doubleOffer"});
  c.completed = read_caption(results.at("completed"));
  c.failed = read_caption(results.at("failed"));
  c.failedFreeRoam = read_caption(results.at("failedFreeRoam"), kSentenceLength);
  c.missionCompleted = read_caption(results.at("missionCompleted"));
  // This caption and doubleOffer go through read_caption_with_amount rather than read_caption, as
  // they are shown together with an amount.
  c.earned = read_caption_with_amount(results.at("earned"), kCaptionLength);
  c.doubleOffer = read_caption_with_amount(results.at("doubleOffer"), kCaptionLength);
  return c;
}

// Lists the same eleven names that load_game_content opens. The two are written separately, so a
// new content file has to be added in both places. The static vector is built on the first call,
// and the returned reference stays valid after it.
const std::vector<std::string>& content_file_names() {
  static const std::vector<std::string> names = {
      "app.json",   "levels.json", "scenes.json", "vehicles.json",  "wheel.json",   "pets.json",
      "world.json", "ads.json",    "look.json",   "ui_layout.json", "captions.json"};
  return names;
}

// The plain load is the load with no overrides, so both go through the same checks.
GameContent load_game_content(const std::filesystem::path& dir) {
  return load_game_content(dir, {});
}

GameContent load_game_content(const std::filesystem::path& dir,
                              const std::vector<ContentOverride>& overrides) {
  // Opens one file and applies its overrides before it is parsed, so the readers check an
  // overridden value by the same rules as one from disk.
  const auto file = [&](const char* name) {
    const std::filesystem::path path = dir / name;
    const std::string source = path.lexically_normal().string();
    bool changed = false;
    std::string text;
    for (const ContentOverride& o : overrides) {
      if (o.file != name) continue;
      // The text is read from disk only for the first override that names this file. Later ones
      // work on the text already changed, so they add up in the order given, and a later one can
      // build on an earlier one.
      if (!changed) text = stv::read_content_text(path, source);
      text = stv::override_content(text, o.pointer, o.json, source);
      changed = true;
    }
    return changed ? stv::parse_content(text, source) : stv::read_content_file(path, source);
  };
  GameContent c;
  c.app = read_app_content(file("app.json"));
  // The parsed node is kept in a variable, unlike those of the other files, because
  // check_race_courses needs it again once the world is read.
  const ContentNode levels = file("levels.json");
  c.levels = read_levels_content(levels);
  // Must follow the levels, as c.levels gives the limits for the level buttons.
  c.scenes = read_scenes_content(file("scenes.json"), c.levels);
  c.vehicles = read_vehicles_content(file("vehicles.json"));
  c.wheel = read_wheel_content(file("wheel.json"));
  c.pets = read_pets_content(file("pets.json"));
  c.world = read_world_content(file("world.json"));
  // Placed after the world because it needs c.world.roads; the levels were read too early to be
  // measured against them.
  check_race_courses(levels, c.levels, c.world.roads);
  c.ads = read_ads_content(file("ads.json"));
  c.look = read_look_content(file("look.json"));
  c.ui_layout = read_ui_layout_content(file("ui_layout.json"));
  c.captions = read_captions_content(file("captions.json"));
  return c;
}
