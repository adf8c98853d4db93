// A desktop window with an OpenGL 3.3 core context, made current on the calling thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.hpp"

namespace stv {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // on the desktop's own resolution
  std::string title = "Stuntville";
};

class Window {
 public:
  // Null with `problem` saying why when there is no display or the context cannot be made.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& problem);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels of the drawing area (can differ from the window's size on high-density displays).
  Vec2 drawable_size() const;
  // Pointer coordinates the window system reports, in the same units as `drawable_size`.
  Vec2 to_drawable(Vec2 window_point) const;
  void swap();

 private:
  struct Handles;
  explicit Window(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

// Why no window can be opened here ("" when a display seems present): no DISPLAY or WAYLAND_DISPLAY.
std::string missing_display();

}  // namespace stv
