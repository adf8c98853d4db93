/*
 * Opens an SDL window with an OpenGL 3.3 core context and gives access to its size and buffer
 * swap. Window::open does the fallible work in order: display check, SDL subsystems, window,
 * context, version check. On failure it fills the problem text and returns null, while Handles
 * releases whatever was already made.
 */
#include "platform/desktop/window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace stv {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Runs for half-built windows too, hence the null checks. The context goes before its window,
  // and the subsystems last.
  ~Handles() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

std::string missing_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) return "";
  return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& problem) {
  if (problem = missing_display(); !problem.empty()) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    problem = std::string("cannot open the display: ") + SDL_GetError();
    return nullptr;
  }
  // Created only once SDL_InitSubSystem succeeded, so its destructor balances that call on every
  // later return.
  auto handles = std::make_unique<Handles>();
  // The GL attributes must be set before SDL_CreateWindow, which picks the pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  handles->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!handles->window) {
    problem = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  handles->context = SDL_GL_CreateContext(handles->window);
  if (!handles->context) {
    problem = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    problem = "the display's OpenGL is older than 3.3";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);  // the logic keeps its own pace, so waiting for the display costs nothing
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Window>(new Window(std::move(handles)));
}

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
Window::~Window() = default;

Vec2 Window::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::to_drawable(Vec2 window_point) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(handles_->window, &w, &h);
  const Vec2 d = drawable_size();
  // Avoids dividing by zero. Otherwise the point is scaled per axis: x 100 in a window 1280 wide
  // with 2560 drawable pixels becomes 200.
  if (w <= 0 || h <= 0) return window_point;
  return {window_point.x * d.x / static_cast<float>(w), window_point.y * d.y / static_cast<float>(h)};
}

void Window::swap() {
  SDL_GL_SwapWindow(handles_->window);
}

}  // namespace stv
