// Reads the window system's events and turns them into device events: keys by their neutral names, the
// primary mouse button and pointer moves in drawing pixels from the bottom left, the wheel's notches,
// game-controller buttons and axes. Pads are opened as they are plugged in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/device_event.hpp"

union SDL_Event;

namespace stv {

class Window;

class EventPump {
 public:
  EventPump();
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Appends what arrived since the last call; false once the window was asked to close.
  bool poll(const Window& window, std::vector<DeviceEvent>& out);
  // Sees each event before it becomes a device event; one it takes (returns true for) becomes none.
  void set_filter(std::function<bool(const SDL_Event&)> take) { filter_ = std::move(take); }

 private:
  struct Pads;
  std::unique_ptr<Pads> pads_;
  std::function<bool(const SDL_Event&)> filter_;
};

// One window-system event as a device event, when it is one this player knows. `drawable_height` turns
// the window's top-down rows into bottom-up points; `scale` is drawable pixels per window unit.
std::optional<DeviceEvent> device_event_of(const SDL_Event& event, float drawable_height, Vec2 scale);

}  // namespace stv
