/*
 * Turns raw key, mouse and touch calls into per-frame state. The public calls only queue events;
 * apply_events() replays them in order during the input phase, and end_frame() clears the
 * one-frame edges and retires ended touches. Code that runs between those two phases therefore
 * sees one consistent snapshot. Axes add a value set by code to the movement gathered from the
 * batch.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/engine.hpp"

namespace stv {

namespace {

// The order matters: a name's position here is its index in axes_ and must agree with AxisIndex
// below.
constexpr std::array<std::string_view, 5> kAxisNames{"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                     "Mouse ScrollWheel"};
enum AxisIndex { kMouseX = 2, kMouseY = 3, kScrollWheel = 4 };  // in kAxisNames

}  // namespace

Input::Input(Engine& engine)
    : engine_(engine),
      input_system_(engine.add_system(Phase::Input, [this] { apply_events(); })),
      frame_end_system_(engine.add_system(Phase::FrameEnd, [this] { end_frame(); })) {}

void Input::press_key(Key k) {
  queue_.push_back({Kind::KeyDown, index(k), {}});
}
void Input::release_key(Key k) {
  queue_.push_back({Kind::KeyUp, index(k), {}});
}

// The button is checked before queueing because apply_events() uses the code as an index into
// mouse_ without a further check.
void Input::press_mouse_button(int button) {
  if (!valid_button(button)) {
    engine_.log().error("Input: there is no mouse button " + std::to_string(button) + ".");
    return;
  }
  queue_.push_back({Kind::MouseDown, button, {}});
}

void Input::release_mouse_button(int button) {
  if (!valid_button(button)) {
    engine_.log().error("Input: there is no mouse button " + std::to_string(button) + ".");
    return;
  }
  queue_.push_back({Kind::MouseUp, button, {}});
}

void Input::move_mouse(Vec2 position) {
  queue_.push_back({Kind::MouseMove, 0, position});
}
// Moves the pointer without counting as motion: apply_events() updates the position but leaves the
// mouse axes alone.
void Input::place_mouse(Vec2 position) {
  queue_.push_back({Kind::MousePlace, 0, position});
}
void Input::scroll_mouse(float notches) {
  // The notch count travels in the x component of the event's position.
  queue_.push_back({Kind::Scroll, 0, {notches, 0}});
}

void Input::touch_begin(int finger_id, Vec2 position) {
  queue_.push_back({Kind::TouchBegin, finger_id, position});
}
void Input::touch_move(int finger_id, Vec2 position) {
  queue_.push_back({Kind::TouchMove, finger_id, position});
}
void Input::touch_end(int finger_id) {
  queue_.push_back({Kind::TouchEnd, finger_id, {}});
}

// A repeated press of something already held is ignored, so `down` is not raised again by key
// repeat.
void Input::press(Edge& e) {
  if (e.held) return;
  e.held = true;
  e.down = true;
}

// Leaves `down` untouched: a press and release in the same batch end with down and up both true
// and held false, so a quick tap is still noticed.
void Input::release(Edge& e) {
  if (!e.held) return;
  e.held = false;
  e.up = true;
}

void Input::apply_events() {
  // The batch is taken out first, so events queued from here on wait for the next input phase.
  auto batch = std::move(queue_);
  queue_.clear();
  // Motion and scroll are reset here rather than in end_frame(), so they stay readable until the
  // next batch is applied.
  mouse_moved_ = {};
  scrolled_ = 0;
  for (const Event& e : batch) {
    switch (e.kind) {
      case Kind::MouseMove:
        // Steps are summed against the latest position: from x = 10, moves to 15 and then 12 give
        // 5 - 3 = 2.
        mouse_moved_ = mouse_moved_ + (e.position - mouse_position_);
        mouse_position_ = e.position;
        break;
      case Kind::MousePlace:
        mouse_position_ = e.position;
        break;
      case Kind::Scroll:
        scrolled_ += e.position.x;
        break;
      case Kind::KeyDown:
        press(keys_[e.code]);
        break;
      case Kind::KeyUp:
        release(keys_[e.code]);
        break;
      case Kind::MouseDown:
        press(mouse_[e.code]);
        break;
      case Kind::MouseUp:
        release(mouse_[e.code]);
        break;
      // The remaining kinds are the touch events.
      default:
        apply_touch(e);
        break;
    }
  }
}

Touch* Input::find_touch(int finger_id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [finger_id](const Touch& t) {
    // Finished touches stay listed until end_frame(), so they are passed over here; the same
    // finger can then begin again within the frame as a separate entry.
    return t.finger_id == finger_id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
  return it == touches_.end() ? nullptr : &*it;
}

// An event that does not fit the finger's state, such as a second begin or a move without one, is
// logged and changes nothing.
void Input::apply_touch(const Event& e) {
  Touch* t = find_touch(e.code);
  const std::string finger = "Input: touch " + std::to_string(e.code);
  if (e.kind == Kind::TouchBegin) {
    if (t) {
      engine_.log().error(finger + " began but is already down.");
      return;
    }
    touches_.push_back({e.code, e.position, {}, TouchPhase::Began});
    return;
  }
  if (!t) {
    engine_.log().error(finger + (e.kind == Kind::TouchMove ? " moved" : " ended") + " but is not down.");
    return;
  }
  if (e.kind == Kind::TouchMove) {
    t->delta = t->delta + (e.position - t->position);
    t->position = e.position;
    // A touch that began in this frame keeps Began even if it also moved, so readers do not miss
    // its start; the movement is still in delta.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  } else {
    t->phase = TouchPhase::Ended;
  }
}

void Input::end_frame() {
  for (Edge& e : keys_) e.down = e.up = false;
  for (Edge& e : mouse_) e.down = e.up = false;
  // Ended touches have been visible for the rest of their frame and go now. The survivors become
  // Stationary with no delta, which holds in the next frame unless a move arrives.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
}

int Input::axis_index(std::string_view name) const {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<int>(i);
  engine_.log().error("Input: there is no axis \"" + std::string(name) + "\".");
  return -1;
}

// An unknown name is logged by axis_index() and reads as 0. For the mouse axes the value from
// set_axis() is added to the device's, so either source works alone.
float Input::get_axis(std::string_view name) const {
  const int i = axis_index(name);
  if (i < 0) return 0.0f;
  // Stays in force until set_axis() changes it, since end_frame() does not clear it.
  const float set = axes_[static_cast<size_t>(i)];
  switch (i) {
    case kMouseX:
      return set + mouse_moved_.x * kMouseAxisPerPixel;
    case kMouseY:
      return set + mouse_moved_.y * kMouseAxisPerPixel;
    case kScrollWheel:
      return set + scrolled_ * kScrollPerNotch;
    default:
      return set;
  }
}

bool Input::set_axis(std::string_view name, float value) {
  const int i = axis_index(name);
  if (i < 0) return false;
  axes_[i] = value;
  return true;
}

// `which` selects the held, down or up flag, so one lookup serves the three queries below.
bool Input::virtual_button(std::string_view name, bool Edge::*which) const {
  if (name != "Fire1") {
    engine_.log().error("Input: there is no button \"" + std::string(name) + "\".");
    return false;
  }
  // The two sources are combined per flag, not as one button: pressing LeftControl while mouse
  // button 0 is held reports `down` again.
  return mouse_[0].*which || keys_[index(Key::LeftControl)].*which;
}

bool Input::get_button(std::string_view name) const {
  return virtual_button(name, &Edge::held);
}
bool Input::get_button_down(std::string_view name) const {
  return virtual_button(name, &Edge::down);
}
bool Input::get_button_up(std::string_view name) const {
  return virtual_button(name, &Edge::up);
}

}  // namespace stv
