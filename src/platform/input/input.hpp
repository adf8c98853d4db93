// Keyboard, mouse, touch, named axes and tilt, as the game reads them; the headless runner and tests
// script them. Key, mouse-button, mouse-move, wheel and touch events are queued and take effect in the
// next Input phase; the down and up edges they raise hold for that one frame and are cleared in the
// FrameEnd phase. The mouse's movement and the wheel's turn of one Input phase add to the "Mouse X",
// "Mouse Y" and "Mouse ScrollWheel" axes until the next one, so the physics steps of the following frame
// (which run before its Input phase) read them as the frame's updates do. Axes set by name, the mouse
// position and the tilt hold the last value set.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/engine/registration.hpp"
#include "platform/input/key.hpp"

namespace stv {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id;
  Vec2 position;
  Vec2 delta;  // movement in this frame
  TouchPhase phase;
};

class Input {
 public:
  static constexpr int kMouseButtons = 3;            // 0 left, 1 right, 2 middle
  static constexpr float kMouseAxisPerPixel = 0.1f;  // "Mouse X" and "Mouse Y" per pixel moved
  static constexpr float kScrollPerNotch = 0.1f;     // "Mouse ScrollWheel" per notch of the wheel

  explicit Input(Engine& engine);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- scripted events (queued)
  void press_key(Key k);
  void release_key(Key k);
  void press_mouse_button(int button);
  void release_mouse_button(int button);
  // The mouse moves to `position`, its movement counted in the mouse axes; `place_mouse` puts it there
  // without counting any (a finger that lands somewhere new).
  void move_mouse(Vec2 position);
  void place_mouse(Vec2 position);
  // The wheel turns by `notches`, positive away from the user.
  void scroll_mouse(float notches);
  void touch_begin(int finger_id, Vec2 position);
  void touch_move(int finger_id, Vec2 position);
  void touch_end(int finger_id);

  // ---- keys: held, went down this frame, went up this frame
  bool get_key(Key k) const { return keys_[index(k)].held; }
  bool get_key_down(Key k) const { return keys_[index(k)].down; }
  bool get_key_up(Key k) const { return keys_[index(k)].up; }

  // ---- mouse; a button outside 0..2 reads false
  bool get_mouse_button(int button) const { return valid_button(button) && mouse_[button].held; }
  bool get_mouse_button_down(int button) const { return valid_button(button) && mouse_[button].down; }
  bool get_mouse_button_up(int button) const { return valid_button(button) && mouse_[button].up; }
  Vec2 mouse_position() const { return mouse_position_; }
  void set_mouse_position(Vec2 p) { mouse_position_ = p; }

  // ---- named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel".
  // An unknown name reads 0 (setting it fails), with an error line.
  float get_axis(std::string_view name) const;
  bool set_axis(std::string_view name, float value);

  // ---- virtual buttons: "Fire1" is mouse button 0 or left Control. An unknown name reads false, with an
  // error line.
  bool get_button(std::string_view name) const;
  bool get_button_down(std::string_view name) const;
  bool get_button_up(std::string_view name) const;

  // ---- touches of this frame, ended ones included in the frame they end
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }

  // ---- accelerometer, in g; a phone lying flat, screen up, reads (0, 0, -1)
  Vec3 acceleration() const { return acceleration_; }
  void set_acceleration(Vec3 a) { acceleration_ = a; }

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    MousePlace,
    Scroll,
    TouchBegin,
    TouchMove,
    TouchEnd
  };
  struct Event {
    Kind kind;
    int code;       // key index, mouse button or finger id
    Vec2 position;  // mouse and touch positions; the wheel's notches in x
  };

  static int index(Key k) { return static_cast<int>(k); }
  static bool valid_button(int b) { return b >= 0 && b < kMouseButtons; }
  static void press(Edge& e);
  static void release(Edge& e);
  bool virtual_button(std::string_view name, bool Edge::*which) const;
  int axis_index(std::string_view name) const;
  Touch* find_touch(int finger_id);
  void apply_events();
  void end_frame();
  void apply_touch(const Event& e);

  Engine& engine_;
  Registration input_system_;
  Registration frame_end_system_;
  std::vector<Event> queue_;
  std::array<Edge, kKeyCount> keys_{};
  std::array<Edge, kMouseButtons> mouse_{};
  Vec2 mouse_position_;
  std::array<float, 5> axes_{};
  Vec2 mouse_moved_;    // pixels, since the last Input phase but one
  float scrolled_ = 0;  // notches, likewise
  std::vector<Touch> touches_;
  Vec3 acceleration_{0, 0, -1};
};

}  // namespace stv
