#include "desktop_player/player_controls.hpp"

#include "core/accessibility.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "desktop_player/session_recorder.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"

namespace desktop_player {

namespace {

// The vehicle package's keyboard keys for the drive actions.
std::optional<stv::Key> drive_key(PlayerAction a) {
  switch (a) {
    case PlayerAction::Throttle:
      return stv::Key::Up;
    case PlayerAction::Brake:
      return stv::Key::Down;
    case PlayerAction::Left:
      return stv::Key::Left;
    case PlayerAction::Right:
      return stv::Key::Right;
    case PlayerAction::Handbrake:
      return stv::Key::Space;
    default:
      return std::nullopt;
  }
}

// The buttons the scenes show for an action, in the order they are tried: the first shown one that
// takes a click is pressed.
std::vector<const char*> buttons_for(PlayerAction a) {
  switch (a) {
    case PlayerAction::Nos:
      return {"nos"};
    case PlayerAction::Jump:
      return {"JumpBtn", "JumpPurBtn"};
    case PlayerAction::EnterExit:
      return {"EnterBtn", "ExitCarBtn"};
    case PlayerAction::Reset:
      return {"RESET"};
    case PlayerAction::Pause:
      return {"resumeBtn", "gamePauseBtn"};
    case PlayerAction::Back:
      return {"PhoneCloseBtn",   "resumeBtn", "gamePauseBtn", "ExitCancelBtn",
              "SettingCloseBtn", "backBtn",   "BackBtn"};
    default:
      return {};
  }
}

// The shown object of that name whose button takes a click; of several, the last in hierarchy order,
// which is drawn over the others.
stv::SceneObject* shown_button(const stv::Engine& engine, const char* name) {
  stv::SceneObject* found = nullptr;
  for (stv::SceneObject* o : engine.find_all(name))
    if (!o->destroy_pending() && stv::Pointer::click_refusal(*o) == stv::ClickRefusal::None) found = o;
  return found;
}

// "key:W" -> "key W", "pad:A" -> "pad A".
// The holder of a drive action toggled on: "toggle" is what a recording names as its device.
constexpr const char* kLatch = "toggle";

std::string device_name(const std::string& source) {
  std::string out = source;
  std::replace(out.begin(), out.end(), ':', ' ');
  return out;
}

float past_dead_zone(float v) {
  const float a = std::fabs(v);
  if (a < PlayerControls::kDeadZone) return 0;
  return std::copysign(std::min(1.0f, (a - PlayerControls::kDeadZone) / (1 - PlayerControls::kDeadZone)), v);
}

// Axis values in hundredths, so that a recording's text of one reads back as the same float.
float in_hundredths(float v) {
  return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0);
}

}  // namespace

PlayerControls::PlayerControls(stv::Engine& engine, KeyBindings bindings, SessionRecorder* recorder)
    : engine_(engine), bindings_(std::move(bindings)), recorder_(recorder) {}

void PlayerControls::send(const PlayerInput& input) {
  if (recorder_) recorder_->record(input);
  apply_input(engine_, input);
}

void PlayerControls::handle(const stv::DeviceEvent& event, stv::Vec2 screen) {
  using Kind = stv::DeviceEvent::Kind;
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::PadButtonDown: {
      const bool key = event.kind == Kind::KeyDown;
      const std::string source = (key ? "key:" : "pad:") + event.name;
      const auto action = key ? bindings_.key_action(event.name) : bindings_.pad_action(event.name);
      // A key held down repeats its down event.
      if (!action || !held_.insert(source).second) return;
      // With held keys toggled, a press of a drive key holds it until the next press of one of its keys.
      if (drive_key(*action) && accessibility().toggle_keys) {
        const bool latched = holders_[static_cast<int>(*action)].contains(kLatch);
        return latched ? release(*action, kLatch) : press(*action, kLatch);
      }
      return press(*action, source);
    }
    case Kind::KeyUp:
    case Kind::PadButtonUp: {
      const bool key = event.kind == Kind::KeyUp;
      const std::string source = (key ? "key:" : "pad:") + event.name;
      if (held_.erase(source) == 0) return;
      // The bindings do not change while a key is held, so it plays the action it pressed; a toggled key
      // holds through its latch, which its release leaves alone.
      const auto action = key ? bindings_.key_action(event.name) : bindings_.pad_action(event.name);
      if (action) release(*action, source);
      return;
    }
    case Kind::PadAxis:
      return pad_axis(event.name, event.value);
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::PointerMove:
      return pointer(event, screen);
    case Kind::Scroll:
      return send(ScrollInput{in_hundredths(event.value)});
    case Kind::WindowHidden:
    case Kind::WindowShown: {
      // A window is shown when it opens, and restored only after it was minimised: changes only.
      const bool hidden = event.kind == Kind::WindowHidden;
      if (std::exchange(in_background_, hidden) != hidden) send(BackgroundInput{hidden});
      return;
    }
  }
}

void PlayerControls::press(PlayerAction action, const std::string& source) {
  std::set<std::string>& holders = holders_[static_cast<int>(action)];
  const bool first = holders.empty();
  holders.insert(source);
  if (!first) return;
  if (const auto key = drive_key(action)) return send(KeyInput{*key, true, device_name(source)});
  tap_button_of(action, source);
}

void PlayerControls::release(PlayerAction action, const std::string& source) {
  std::set<std::string>& holders = holders_[static_cast<int>(action)];
  if (holders.erase(source) == 0 || !holders.empty()) return;
  if (const auto key = drive_key(action)) return send(KeyInput{*key, false, device_name(source)});
  if (action == PlayerAction::Back && back_key_) {
    back_key_ = false;
    send(KeyInput{stv::Key::Back, false, device_name(source)});
  }
}

void PlayerControls::tap_button_of(PlayerAction action, const std::string& source) {
  for (const char* name : buttons_for(action))
    if (stv::SceneObject* o = shown_button(engine_, name))
      return send(ButtonInput{stv::Ref<stv::SceneObject>(o), device_name(source)});
  // Where no back button shows, the game reads the back key itself (the main menu's exit dialog).
  if (action == PlayerAction::Back) {
    back_key_ = true;
    send(KeyInput{stv::Key::Back, true, device_name(source)});
  }
}

void PlayerControls::pad_axis(const std::string& axis, float value) {
  if (axis == "LeftX")
    steer_ = past_dead_zone(value);
  else if (axis == "LeftY")
    stick_y_ = past_dead_zone(value);
  else if (axis == "TriggerRight")
    throttle_ = past_dead_zone(value);
  else if (axis == "TriggerLeft")
    brake_ = past_dead_zone(value);
}

void PlayerControls::pointer(const stv::DeviceEvent& event, stv::Vec2 screen) {
  using Kind = stv::DeviceEvent::Kind;
  // Whole pixels, so that a recording's text reads back as the same point.
  const stv::Vec2 at{std::round(event.point.x), std::round(event.point.y)};
  if (event.kind == Kind::PointerMove) {
    // Only a held pointer drags anything; moves wait for the frame, the last one counts.
    if (pointer_down_) move_ = PointerInput{PointerInput::Kind::Move, at, screen};
    return;
  }
  // An up whose down went elsewhere (the debug overlay took it) lifts nothing.
  if (event.kind == Kind::PointerUp && !pointer_down_) return;
  if (move_) send(*std::exchange(move_, std::nullopt));
  pointer_down_ = event.kind == Kind::PointerDown;
  send(PointerInput{pointer_down_ ? PointerInput::Kind::Press : PointerInput::Kind::Release, at, screen});
}

void PlayerControls::frame() {
  if (move_) send(*std::exchange(move_, std::nullopt));
  // The package reads the stick as the horizontal axis and the triggers as the vertical one; with the
  // triggers let go, the stick pushed up or down walks and drives too.
  if (const float steer = in_hundredths(steer_); steer != sent_steer_) {
    sent_steer_ = steer;
    send(AxisInput{"Horizontal", steer});
  }
  const float pedals = throttle_ - brake_;
  if (const float vertical = in_hundredths(pedals != 0 ? pedals : stick_y_); vertical != sent_vertical_) {
    sent_vertical_ = vertical;
    send(AxisInput{"Vertical", vertical});
  }
  show_keys_help();
  if (recorder_) recorder_->frame();
}

void PlayerControls::show_keys_help() {
  if (engine_.active_scene_id() == help_scene_) return;
  help_scene_ = engine_.active_scene_id();
  for (stv::SceneObject* o : engine_.find_all(kHelpText))
    if (auto* text = o->get_component<stv::Text>()) text->text = keys_help();
}

}  // namespace desktop_player
