/*
 * Writes a play session as a script that can be replayed and checked. The constructor puts down
 * the starting conditions: device settings, network, ads, clock, remote values and stored keys,
 * and last the line that starts the game. `record` then turns each input into text through
 * `InputLine` and stamps it with the current frame. `finish` adds the frames after the last input
 * and the expected end state, read from the live game, so it must run while the session still
 * exists. Both `record` and `finish` do nothing once the recording is finished.
 */
#include "desktop_player/session_recorder.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/prefs/private_file.hpp"
#include "platform/sim/ads_policy.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/network.hpp"
#include "platform/sim/remote_config.hpp"
#include "platform/ui/screen_layers.hpp"
#include "platform/ui/ui_rect.hpp"
#include "scenario/state_hash.hpp"
#include "session/game_session.hpp"

namespace desktop_player {

namespace {

// Quotes and backslashes get a backslash in front, so `a"b` becomes `"a\"b"`.
std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A word of a script line: bare when it can be, else quoted.
std::string word(std::string_view text) {
  // An empty text must be quoted or the word would vanish from its line. Blanks would split it,
  // and a `#` would read as the start of a comment.
  const bool bare = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\';
  });
  if (bare) return std::string(text);
  return quote(text);
}

// A script's quoted text cannot hold control characters other than tabs.
bool writable(std::string_view text) {
  // The cast matters where `char` is signed: bytes of 0x80 and above, as in UTF-8 letters, would
  // be negative there and count as control characters.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

// Nine significant digits are enough for a `float` to read back as the same value.
std::string number(double v, const char* format = "%.9g") {
  char out[40];
  std::snprintf(out, sizeof out, format, v);
  return out;
}

// A number as the script language reads one: no exponent, and a dot so that it stays a number.
std::string decimal(float f) {
  // For example, 3 gives "3" and becomes "3.0", while 0.00001 first gives "1e-05" and is written
  // again as "0.000010".
  const auto v = static_cast<double>(f);
  std::string text = number(v);
  if (text.find('e') != std::string::npos) text = number(v, "%.6f");
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string pref_line(const stv::PrefEntry& e) {
  switch (e.type) {
    case stv::PrefType::Int:
      return "pref set " + word(e.key) + " int " + std::to_string(e.int_value);
    case stv::PrefType::Float:
      return "pref set " + word(e.key) + " float " + number(e.float_value);
    case stv::PrefType::String:
      return "pref set " + word(e.key) + " string " + word(e.string_value);
  }
  return "";
}

// What the player pressed, for the reader.
std::string comment(const std::string& device) {
  return device.empty() ? "" : "  # " + device;
}

// Gives the script text for one input, without its frame. Two results are special to `record`: an
// empty text means that there is nothing to write, and a text starting with `#` is a note that
// replays as nothing.
struct InputLine {
  stv::Engine& engine;

  std::string operator()(const KeyInput& k) const {
    return std::string("key ") + (k.down ? "down " : "up ") + stv::key_name(k.key) + comment(k.device);
  }
  std::string operator()(const ButtonInput& b) const {
    const stv::SceneObject* o = b.object.get();
    // An object that no longer resolves gives no line, which matches `apply_input`, where such a
    // tap has no effect.
    return o ? "tap! " + word(o->path()) + comment(b.device) : "";
  }
  std::string operator()(const PointerInput& p) const {
    const char* verb = p.kind == PointerInput::Kind::Press     ? "press-at "
                       : p.kind == PointerInput::Kind::Release ? "release-at "
                                                               : "move-at ";
    // The point is in pixels of the screen size that `record` has written before this line, so the
    // two must stay together.
    std::string text = verb + number(p.point.x) + " " + number(p.point.y);
    // What is there, for the reader; the replay finds it again by the point.
    if (engine.service<stv::ScreenLayers>().at(p.point, p.screen))
      text += "  # over the screen layer (an advert)";
    else if (const stv::SceneObject* o = stv::ui_object_at(engine, p.point, p.screen))
      text += "  # " + o->path();
    else
      text += "  # on the scene";
    return text;
  }
  std::string operator()(const ScrollInput& s) const { return "scroll " + number(s.notches); }
  std::string operator()(const AxisInput& a) const {
    return "axis " + word(a.axis) + " " + number(a.value, "%.2f");
  }
  std::string operator()(const NetworkInput& n) const {
    return std::string("network ") + (n.online ? "online" : "offline");
  }
  std::string operator()(const BackgroundInput& b) const { return b.in_background ? "pause" : "resume"; }
  std::string operator()(const ClockInput& c) const { return "clock set \"" + c.at.to_string() + "\""; }
  std::string operator()(const FieldInput& f) const {
    const stv::Component* c = f.component.get();
    // The line names the component by its registered type, so one without a type cannot be
    // written.
    if (!c || !c->type()) return "";
    // Path, type and field form a single word, so a space in the object's path puts the whole
    // target in quotes.
    const std::string target = word(c->object().path() + ":" + c->type()->name + "." + f.field);
    switch (stv::kind_of(f.value)) {
      case stv::ValueKind::Bool:
        return "set " + target + (std::get<bool>(f.value) ? " true" : " false");
      case stv::ValueKind::Int:
        return "set " + target + " " + std::to_string(std::get<int>(f.value));
      case stv::ValueKind::Float:
        return "set " + target + " " + decimal(std::get<float>(f.value));
      case stv::ValueKind::String: {
        const std::string& text = std::get<std::string>(f.value);
        if (!writable(text))
          return "# a text with control characters set in the overlay is left out: " + target;
        // Always quoted, unlike other words, so that a text such as 5 or true is marked as text
        // and not left looking like a number or a bool.
        return "set " + target + " " + quote(text);
      }
      default:
        return "# the script language has no form for this value set in the overlay: " + target;
    }
  }
  std::string operator()(const ActiveInput& a) const {
    const stv::SceneObject* o = a.object.get();
    if (!o) return "";
    return (a.active ? "activate " : "deactivate ") + word(o->path());
  }
  std::string operator()(const PlaceInput& p) const {
    const stv::SceneObject* o = p.object.get();
    if (!o) return "";
    return "teleport " + word(o->path()) + " " + decimal(p.position.x) + " " + decimal(p.position.y) + " " +
           decimal(p.position.z) + " " + decimal(p.yaw);
  }
};

std::string viewer_name(stv::ViewerAction a) {
  switch (a) {
    case stv::ViewerAction::Complete:
      return "complete";
    case stv::ViewerAction::Skip:
      return "skip";
    case stv::ViewerAction::FailToOpen:
      return "fail";
  }
  return "complete";
}

// A recording holds every stored key: it is the owner's alone, whatever the umask.
const std::filesystem::path& private_file(const std::filesystem::path& file) {
  // Throws when the file cannot be made private, so no stored key is written to one that others
  // may read. Returning the path lets the constructor call this just before it opens the stream.
  if (std::string problem; !stv::own_private_file(file, problem))
    throw std::runtime_error("cannot write the recording: " + problem);
  return file;
}

// A missing key gets its own check, because a bare number could not tell "never stored" from a
// stored value.
std::string stored_int(const stv::PrefStore& store, const std::string& key) {
  if (!store.has_key(key)) return "expect pref " + word(key) + " absent";
  return "expect pref " + word(key) + " == " + std::to_string(store.get_int(key));
}

}  // namespace

// The stream is opened from `file_`, so `file_` must be declared before `out_` in the class:
// members are initialized in declaration order, not in the order written here.
SessionRecorder::SessionRecorder(session::GameSession& session, std::filesystem::path file,
                                 std::string_view start_scene)
    : session_(session), file_(std::move(file)), out_(private_file(file_), std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write the recording " + file_.string());
  stv::Engine& engine = session.engine();
  const session::DeviceSettings& device = session.device();
  line("# A play session, recorded by `stuntville play --record`; `stuntville run` replays it.");
  if (device.no_ads) line("no-ads");
  line("seed " + std::to_string(device.seed));
  line("fps " + std::to_string(device.fps));
  line(std::string("platform ") + (device.platform == stv::Platform::Desktop ? "desktop" : "android"));
  line("memory " + std::to_string(device.memory_mb));
  line("version " + word(device.version));
  if (!engine.service<stv::Network>().reachable()) line("network offline");
  if (!device.ads.empty()) line("ads policy " + device.ads);
  const stv::AdsPolicy& ads = engine.service<stv::AdsPolicy>();
  if (ads.viewer() != stv::ViewerAction::Complete) line("ads viewer " + viewer_name(ads.viewer()));
  if (ads.viewer_closes()) line("ads close viewer");
  // The replay's clock runs with its frames; so does this game's from now on.
  auto& clock = engine.service<stv::SimulatedClock>();
  // The time is read once, so the game's clock and the recorded line start from the same instant.
  const stv::DateTime now = clock.now();
  clock.set(now);
  line("clock set \"" + now.to_string() + "\"");
  // The save folder's remote values, which a replay's fresh folder lacks; a file the game cannot read
  // gives it none either.
  stv::Log unread;
  const std::filesystem::path remote = session.save_dir() / stv::SimulatedRemoteConfig::kFileName;
  // A file that cannot be opened skips the block, and one that does not parse yields an empty set
  // of values, so neither stops the recording.
  if (std::ifstream in{remote, std::ios::binary}) {
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& [key, value] : stv::parse_remote_config(text.str(), remote.string(), unread)
                                        .value_or(stv::SimulatedRemoteConfig::Values{}))
      if (writable(key) && writable(value)) line("remote set " + word(key) + " " + word(value));
  }
  // Each stored key becomes a line of its own, with its type, ahead of the start line, so the
  // values are in place when the game starts.
  for (const stv::PrefEntry& e : session.store().entries()) {
    if (writable(e.key) && writable(e.string_value))
      line(pref_line(e));
    else
      line("# a stored key with control characters is left out: " + word(e.key));
  }
  line(start_scene.empty() ? "boot" : "load " + std::string(start_scene));
}

void SessionRecorder::record(const PlayerInput& input) {
  if (finished_) return;
  // The screen size is written only when it differs from the last one. A pointer input always has
  // a text, so its own line follows for the same frame.
  if (const auto* p = std::get_if<PointerInput>(&input);
      p && (p->screen.x != screen_.x || p->screen.y != screen_.y)) {
    screen_ = p->screen;
    line("at " + std::to_string(frames_) + " screen " + number(screen_.x) + " " + number(screen_.y));
  }
  const std::string text = std::visit(InputLine{session_.engine()}, input);
  if (text.empty()) return;
  // A note gets no frame stamp and does not count as the last input, as the replay does not
  // advance for it.
  if (text.starts_with('#')) return line(text);  // what no script line can say, for the reader
  line("at " + std::to_string(frames_) + " " + text);
  last_input_frame_ = frames_;
}

void SessionRecorder::finish() {
  if (finished_) return;
  finished_ = true;
  // With the last input at frame 120 and the session ending at frame 300, this writes "frames
  // 180", so the checks below are made at the frame where the recording stopped.
  if (frames_ > last_input_frame_) line("frames " + std::to_string(frames_ - last_input_frame_));
  stv::Engine& engine = session_.engine();
  const stv::PrefStore& store = session_.store();
  line("expect scene " + engine.scenes().active_scene_name());
  // The names must be fields registered in `SaveData`, as the lookup's result is used directly.
  // These single checks show which value differs, where the state hash at the end only tells that
  // something does.
  for (const char* field : {"Coins", "Gems", "Level", "CurrentLevel"})
    line(std::string("expect SaveData.") + field +
         " == " + std::to_string(SaveData::find_field(field)->get(SaveData::Instance())));
  line(stored_int(store, SaveKeys::NOS.name));
  line(stored_int(store, SaveKeys::JumpCar.name));
  line("expect state-hash " + scenario::state_hash_text(scenario::state_hash(engine, store)));
  out_.close();
}

void SessionRecorder::line(const std::string& text) {
  out_ << text << '\n';
  // Flushing each line hands it to the system at once, so a session that ends in a crash still
  // leaves the lines written up to then.
  out_.flush();
}

}  // namespace desktop_player
