/*
 * Drains SDL's queue on each poll and appends what the game can use as device events, in order of
 * arrival. Close requests and pads coming or going are handled inside poll and never reach the
 * filter. The rest is offered to the filter first and then to device_event_of, which looks up
 * keys, buttons and axes in the name tables and drops what they do not know. SDL sends button and
 * axis events only for opened controllers, so a pad stays silent until a poll has opened it.
 */
#include "platform/desktop/event_pump.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/desktop/window.hpp"

namespace stv {

namespace {

// The letters, the digits and F1 to F12 each run without gaps in SDL's key codes, so an offset
// gives the name: SDLK_c is two past SDLK_a and becomes "C". A key without a name yields nothing,
// and device_event_of then drops both its press and its release.
std::optional<std::string> key_name(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_SPACE:
      return "Space";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
      return "Return";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> pad_button_name(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_X:
      return "X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "DpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "DpadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "DpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "DpadRight";
    default:
      return std::nullopt;
  }
}

// Sticks in [-1, 1] with y up positive, triggers in [0, 1].
std::optional<std::pair<std::string, float>> pad_axis(Uint8 axis, Sint16 raw) {
  // A raw -32768 over 32767 lands just below -1, so the clamp is what keeps the range.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return std::pair<std::string, float>{"LeftX", v};
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL counts a stick pushed down as positive, so y is negated: a raw -32767, fully up, gives
      // 1.
      return std::pair<std::string, float>{"LeftY", -v};
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return std::pair<std::string, float>{"RightX", v};
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return std::pair<std::string, float>{"RightY", -v};
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // SDL reports a trigger from 0 upwards, so the max matters only for a stray negative
      // reading.
      return std::pair<std::string, float>{"TriggerLeft", std::max(v, 0.0f)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return std::pair<std::string, float>{"TriggerRight", std::max(v, 0.0f)};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<DeviceEvent> device_event_of(const SDL_Event& event, float drawable_height, Vec2 scale) {
  using Kind = DeviceEvent::Kind;
  DeviceEvent out;
  auto point = [&](int x, int y) {
    // The centre of the pixel the pointer is over.
    return Vec2{(static_cast<float>(x) + 0.5f) * scale.x,
                drawable_height - (static_cast<float>(y) + 0.5f) * scale.y};
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return std::nullopt;  // a held key is one press
      auto name = key_name(event.key.keysym.sym);
      if (!name) return std::nullopt;
      out.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
      out.name = std::move(*name);
      return out;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      out.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
      // With a drawable height of 720 and a scale of 1, row 0 becomes y 719.5 and row 719 becomes
      // 0.5.
      out.point = point(event.button.x, event.button.y);
      return out;
    case SDL_MOUSEWHEEL:
      // A purely sideways scroll has y at 0 and makes no event.
      if (event.wheel.y == 0) return std::nullopt;
      out.kind = Kind::Scroll;
      // SDL marks the direction as flipped when the system reverses scrolling; negating undoes
      // that, so a turn of the wheel has the same sign on either setting.
      out.value = static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                     : event.wheel.y);
      return out;
    case SDL_MOUSEMOTION:
      out.kind = Kind::PointerMove;
      out.point = point(event.motion.x, event.motion.y);
      return out;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          out.kind = Kind::WindowHidden;
          return out;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          out.kind = Kind::WindowShown;
          return out;
        default:
          return std::nullopt;
      }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto name = pad_button_name(event.cbutton.button);
      if (!name) return std::nullopt;
      out.kind = event.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadButtonDown : Kind::PadButtonUp;
      out.name = std::move(*name);
      return out;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto axis = pad_axis(event.caxis.axis, event.caxis.value);
      if (!axis) return std::nullopt;
      out.kind = Kind::PadAxis;
      out.name = std::move(axis->first);
      out.value = axis->second;
      return out;
    }
    default:
      return std::nullopt;
  }
}

// Owns the opened controllers: a handle in the list is closed either here or when its pad is
// unplugged, which also takes it off the list.
struct EventPump::Pads {
  std::vector<SDL_GameController*> open;
  ~Pads() {
    for (SDL_GameController* pad : open) SDL_GameControllerClose(pad);
  }
};

EventPump::EventPump() : pads_(std::make_unique<Pads>()) {}
// Defaulted here rather than in the header because unique_ptr can only delete Pads where the type
// is complete.
EventPump::~EventPump() = default;

bool EventPump::poll(const Window& window, std::vector<DeviceEvent>& out) {
  bool open = true;
  // Size and scale are read once, so the pointer events of one call are all converted by the same
  // measures.
  const Vec2 size = window.drawable_size();
  const Vec2 scale = window.to_drawable({1, 1});
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // The loop goes on, so events queued behind the close request still come out. The flag is
      // local and the next call starts from true again, so the caller has to act on the false it
      // gets.
      open = false;
      continue;
    }
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
      // On arrival `which` is a device index, but on removal it is an instance id, which is why
      // the removal below asks each open pad for its id. A pad that cannot be opened is passed
      // over.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_->open.push_back(pad);
      continue;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
      auto& pads = pads_->open;
      for (auto it = pads.begin(); it != pads.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          // Erasing invalidates the iterator, so the loop must end here.
          pads.erase(it);
          break;
        }
      continue;
    }
    if (filter_ && filter_(event)) continue;
    if (auto e = device_event_of(event, size.y, scale)) out.push_back(std::move(*e));
  }
  return open;
}

}  // namespace stv
