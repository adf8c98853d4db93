// The desktop player's controls: keyboard and pad events become the player's actions. Driving goes
// through the vehicle package's keyboard input (its keys are held in the input model); the actions that
// are buttons on screen (get in or out, jump, NOS, reset, pause, back) press the button the scene shows
// for them through the pointer model, so the game's own rules decide (a button that is not shown does
// nothing). Every input reaches the game through `send`, the one place a recording listens.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "desktop_player/key_bindings.hpp"
#include "desktop_player/player_input.hpp"
#include "platform/engine/math.hpp"
#include "platform/input/device_event.hpp"

namespace stv {
class Engine;
class Text;
}  // namespace stv

namespace desktop_player {

class SessionRecorder;

class PlayerControls {
 public:
  // Below this a stick or trigger reads as at rest.
  static constexpr float kDeadZone = 0.15f;
  // The text in the pause panel that lists the keys.
  static constexpr const char* kHelpText = "KeysHelp";

  // `recorder`, when given, hears every input and each frame, and must outlive the controls.
  PlayerControls(stv::Engine& engine, KeyBindings bindings, SessionRecorder* recorder = nullptr);

  // One device event; `screen` is the window's size in pixels (pointer events are in its pixels).
  void handle(const stv::DeviceEvent& event, stv::Vec2 screen);
  // Once per logic frame, before the engine's frame: the pad's axes of this frame reach the game.
  void frame();

  // Every input of the player passes here on its way to the game and the recording.
  void send(const PlayerInput& input);

  std::string keys_help() const { return bindings_.panel_help(); }
  const KeyBindings& bindings() const { return bindings_; }

 private:
  void press(PlayerAction action, const std::string& source);
  void release(PlayerAction action, const std::string& source);
  void tap_button_of(PlayerAction action, const std::string& source);
  void pad_axis(const std::string& axis, float value);
  void pointer(const stv::DeviceEvent& event, stv::Vec2 screen);
  void show_keys_help();

  stv::Engine& engine_;
  KeyBindings bindings_;
  SessionRecorder* recorder_;
  std::set<std::string> held_;  // "key:W", "pad:A": what is down now
  bool in_background_ = false;  // the window is minimised or hidden
  // Which sources hold each action down (a drive key is released when the last lets go).
  std::array<std::set<std::string>, kPlayerActionCount> holders_;
  bool back_key_ = false;  // the back key is held for want of a back button
  float steer_ = 0, stick_y_ = 0, throttle_ = 0,
        brake_ = 0;                           // the pad's stick and triggers, past the dead zone
  float sent_steer_ = 0, sent_vertical_ = 0;  // what the axes were last set to
  bool pointer_down_ = false;
  std::optional<PointerInput> move_;  // the held pointer's last move of this frame
  int help_scene_ = -1;               // the scene whose keys help was filled in
};

}  // namespace desktop_player
