// One input from a desktop's devices, named independently of the window library that read it, so the
// mapping to game actions is testable without a window and a recording can name what was pressed.
#pragma once

#include <string>

#include "platform/engine/math.hpp"

namespace stv {

struct DeviceEvent {
  enum class Kind {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,
    PadButtonDown,
    PadButtonUp,
    PadAxis,
    // The window was minimised or hidden (the game goes to the background), or shown again.
    WindowHidden,
    WindowShown
  };
  Kind kind = Kind::KeyDown;
  // Keys: "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Space", "LeftShift", "RightShift", "Escape",
  // "Return", "Backspace", "Tab", "F1".."F12". Pad buttons: "A", "B", "X", "Y", "Back", "Start",
  // "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight". Pad axes: "LeftX",
  // "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight".
  std::string name;
  Vec2 point;       // pointer events: window pixels, (0, 0) at the bottom left
  float value = 0;  // pad axes: sticks in [-1, 1] (y up is positive), triggers in [0, 1]; the wheel's
                    // notches, positive away from the user
};

}  // namespace stv
