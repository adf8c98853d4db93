// A parsed scenario script: one command per line, with every argument checked and converted.
// Names of objects, types, fields and operations stay text here; they are resolved when the line runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/engine/value.hpp"
#include "platform/services/application.hpp"
#include "platform/services/date_time.hpp"

namespace scenario {

// OBJECT: a name, a path of names from a root ("HUD/PauseBtn"), @Type, @Type[N] or @player.
struct ObjectName {
  enum class Kind { Path, Type, Player };
  Kind kind = Kind::Path;
  std::vector<std::string> path;  // one entry for a bare name
  std::string type;
  std::optional<int> index;
  std::string text;  // as written
};

// TARGET: a registered type (its single live component), OBJECT:Type, or SaveData.
struct TargetName {
  std::optional<ObjectName> object;
  std::string type;
  std::string text;
};

// TARGET.FIELD or TARGET.OPERATION.
struct MemberName {
  TargetName target;
  std::string member;
  std::string text;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Contains };
const char* op_text(CompareOp op);

// ---------------------------------------------------------------- conditions

struct SceneIs {
  std::string scene;
};
struct ActiveIs {
  ObjectName object;
  bool active;
};
struct ExistsIs {
  ObjectName object;
  bool exists;
};
struct TextIs {
  ObjectName object;
  CompareOp op;
  std::string text;
};
// The fill of an image, the alpha of a canvas group, the value of a slider or scrollbar.
struct NumberIs {
  enum class What { Fill, Alpha, Value };
  What what;
  ObjectName object;
  CompareOp op;
  double value;
};
struct ColorIs {
  ObjectName object;
  stv::Color color;
};
struct InteractableIs {
  ObjectName object;
  bool interactable;
};
// Two objects' world positions no farther apart than `within`.
struct NearIs {
  ObjectName object;
  ObjectName other;
  double within;
};
struct PrefIs {
  std::string key;
  CompareOp op;
  stv::Value value;
};
struct PrefAbsent {
  std::string key;
};
// pref KEY is int|float|string: the type the key is stored with.
struct PrefTypeIs {
  std::string key;
  std::string type;
};
struct FieldIs {
  MemberName field;
  CompareOp op;
  stv::Value value;
};
// timescale: the scale time advances by; game-timescale: the scale game code set, under any hold.
struct TimescaleIs {
  bool game = false;
  CompareOp op;
  double value;
};
// time-holds [NAME...]: exactly these named holds stop the clock (none named: no hold).
struct TimeHoldsAre {
  std::vector<std::string> names;
};
// event / no-event / log / no-log / sound / ad shown / url / intent, within the window since `mark`.
struct RecordIs {
  enum class Kind { Event, Log, Sound, Ad, Url, Intent };
  Kind kind;
  std::string name;  // event name, log text, clip, advert format, address, intent action
  std::optional<int> count;
  bool absent = false;       // no-event, no-log
  bool errors_only = false;  // log error, no-log error
};
// events "A" "B" ... / log-order "A" "B" ...: in this order within the window (others may lie between).
struct EventsInOrder {
  std::vector<std::string> names;
  bool log = false;  // log lines containing the texts, else analytics events
};
// banner left|right|medium shown|hidden: the banner views of the primary ad SDK.
struct BannerIs {
  std::string slot;
  bool shown;
};
// position OBJECT near X Y Z [within D]
struct PositionIs {
  ObjectName object;
  stv::Vec3 position;
  double within = 0.1;
};
// speed OBJECT OP X, in km/h.
struct SpeedIs {
  ObjectName object;
  CompareOp op;
  double value;
};
// kinematic OBJECT / dynamic OBJECT: the object's rigid body.
struct KinematicIs {
  ObjectName object;
  bool kinematic;
};
// consent status STATUS / consent loaded OP N / consent shown OP N: the consent SDK.
// state-hash H: the hash of the game state (state_hash.hpp), as 16 hexadecimal digits.
struct StateHashIs {
  uint64_t hash;
};
struct ConsentIs {
  enum class What { Status, Loaded, Shown };
  What what;
  std::string status;
  CompareOp op = CompareOp::Eq;
  int count = 0;
};

// payout REASON AMOUNT [count N]: journal rows since `mark` whose source is REASON ("Component.operation")
// and whose change is AMOUNT.
struct PayoutIs {
  std::string reason;
  double amount;
  std::optional<int> count;
};

using Condition =
    std::variant<SceneIs, ActiveIs, ExistsIs, TextIs, NumberIs, ColorIs, InteractableIs, NearIs, PrefIs,
                 PrefAbsent, PrefTypeIs, FieldIs, TimescaleIs, TimeHoldsAre, RecordIs, EventsInOrder,
                 BannerIs, PositionIs, SpeedIs, KinematicIs, ConsentIs, StateHashIs, PayoutIs>;

// ---------------------------------------------------------------- commands

// Setup
struct Seed {
  uint32_t seed;
};
struct Fps {
  int fps;
};
struct PlatformIs {
  stv::Platform platform;
};
struct Memory {
  int megabytes;
};
struct Version {
  std::string version;
};
struct PrefSet {
  std::string key;
  stv::Value value;
};
struct PrefDelete {
  std::string key;
};
struct RemoteSet {
  std::string key;
  std::string value;
};
struct RemoteUnset {
  std::string key;
};
struct RemoteFetch {
  bool fails;
};
// consent update|load|show ok / consent update|load|show fail CODE "MESSAGE" / consent form available|
// unavailable / consent status STATUS / consent dismiss STATUS.
struct ConsentSet {
  enum class What { UpdateError, LoadError, ShowError, FormAvailable, StatusOnUpdate, StatusAfterDismiss };
  What what;
  std::optional<int> code;  // the error's code; none: no error
  std::string message;
  bool available = true;
  std::string status;
};
// content FILE POINTER = JSON: applied by the runner to a copy of the content before the game starts.
struct ContentEdit {
  std::string file;
  std::string pointer;
  std::string json;
};
// no-ads: the game starts without the ad manager and its facade.
struct NoAds {};
struct AdsFill {
  bool primary;
  bool fill;
  std::string format;  // "all" or a format name of that SDK
};
struct AdsViewer {
  std::string action;
};  // complete, skip, fail
// ads close auto|viewer: whether a watched full-screen advert closes by itself or waits for a tap on its
// close button (as in the desktop player).
struct AdsClose {
  bool by_viewer;
};
// ads policy fill|nofill|offline: the whole policy, as the command line's --ads sets it.
struct AdsPolicyIs {
  std::string policy;
};
struct AdsDelay {
  bool init;  // init-delay, else load-delay
  double seconds;
};
struct NetworkIs {
  bool online;
};
struct ClockSet {
  stv::DateTime at;
};
struct ClockAdvance {
  double seconds;
};
// Flow
struct Boot {};
struct Load {
  std::string scene;
};
struct Restart {};
struct Frames {
  int count;
};
struct Wait {
  double seconds;
};
struct WaitUntil {
  Condition condition;
  double max_seconds = 60;
};
struct PauseApp {
  bool paused;
};  // pause / resume
struct Say {
  std::string text;
};
struct PrintField {
  MemberName field;
};
struct PrintObject {
  ObjectName object;
};
// Acting
struct Tap {
  ObjectName object;
  bool checked;           // tap, not tap! or tap?
  bool if_there = false;  // tap?: nothing when no single object has the name now
};
struct PointerEdge {
  ObjectName object;
  bool down;  // press, else release
};
struct Call {
  MemberName operation;
  std::optional<stv::Value> argument;
};
struct SetField {
  MemberName field;
  stv::Value value;
};
struct Slide {
  ObjectName object;
  float value;
};
struct KeyEdge {
  bool down;
  std::string key;  // a name of stv::key_from_name
};
// screen W H: the size in pixels of the screen the point commands name points of.
struct ScreenSize {
  stv::Vec2 size;
};
// tap-at / press-at / release-at / move-at X Y: the pointer at a point of the screen, in pixels with
// (0, 0) at the bottom left, on whatever the screen shows there.
struct PointerAt {
  enum class Kind { Tap, Press, Release, Move };
  Kind kind;
  stv::Vec2 point;
};
// scroll NOTCHES: the mouse wheel turned, positive away from the player.
struct Scroll {
  float notches;
};
struct AxisSet {
  std::string axis;
  float value;
};
struct Tilt {
  stv::Vec3 acceleration;
};
struct TriggerEvent {
  enum class Phase { Enter, Stay, Exit };
  Phase phase;
  ObjectName trigger, body;
};
struct Collide {
  ObjectName object, other;
  float speed;
  int contacts = 1;
};
struct Drive {
  std::optional<float> throttle, brake, steer, handbrake, nos;
};
// drive-to OBJECT [within D] [through] [max DURATION]: the closed-loop driver takes the active vehicle there
// by the pad's inputs, and the line ends with it at rest within D metres.
struct DriveTo {
  ObjectName object;
  double within = 3;
  double max_seconds = 120;
  bool through = false;      // the line ends once the vehicle comes within D, without stopping there
  bool if_possible = false;  // drive-to?: a drive that does not come off ends the line without failing
};
struct Teleport {
  ObjectName object;
  stv::Vec3 position;
  std::optional<float> yaw;
};
struct SetActive {
  ObjectName object;
  bool active;
};
struct Mark {};
// watch invariants / watch allow "TEXT"
struct WatchInvariants {};
struct WatchAllow {
  std::string text;
};
// Checks
struct Expect {
  Condition condition;
};

using Command =
    std::variant<Seed, Fps, PlatformIs, Memory, Version, PrefSet, PrefDelete, RemoteSet, RemoteUnset,
                 RemoteFetch, ConsentSet, ContentEdit, NoAds, AdsFill, AdsPolicyIs, AdsViewer, AdsClose,
                 AdsDelay, NetworkIs, ClockSet, ClockAdvance, Boot, Load, Restart, Frames, Wait, WaitUntil,
                 PauseApp, Say, PrintField, PrintObject, Tap, PointerEdge, Call, SetField, Slide, KeyEdge,
                 ScreenSize, PointerAt, Scroll, AxisSet, Tilt, TriggerEvent, Collide, Drive, DriveTo,
                 Teleport, SetActive, Mark, WatchInvariants, WatchAllow, Expect>;

struct Line {
  int number;
  std::string text;  // the line as written, without its comment
  Command command;
  // at FRAME LINE: the line runs once FRAME frames have run since the script began; an input it queues
  // reaches the next frame, without a frame of its own.
  std::optional<long> at_frame;
};

struct Script {
  std::string file;
  std::vector<Line> lines;
};

}  // namespace scenario
