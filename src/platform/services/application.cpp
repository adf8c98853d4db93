#include "platform/services/application.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/engine.hpp"

extern char** environ;

namespace stv {

namespace {

constexpr size_t kMaxUrlLength = 2048;

// Openers started earlier; reaped once they have ended so none is left a zombie.
std::vector<pid_t>& running_openers() {
  static std::vector<pid_t> pids;
  return pids;
}

void reap_finished_openers() {
  // With WNOHANG waitpid does not block: it returns 0 while the child runs, which keeps the entry,
  // and the pid or -1 otherwise, which drops it.
  std::erase_if(running_openers(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Serves the static launcher, which has no engine_; without a current engine the text is dropped.
void log_error(const std::string& text) {
  if (Engine* e = Engine::current_or_null()) e->log().error(text);
}

}  // namespace

bool Application::is_safe_url(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  bool known_scheme = false;
  for (std::string_view scheme : {"http://", "https://", "market://"})
    if (url.starts_with(scheme) && url.size() > scheme.size()) known_scheme = true;
  if (!known_scheme) return false;
  // Blanks, control characters and anything outside printable ASCII (which a proper address
  // percent-encodes) could split or disguise the address.
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
}

bool Application::open_url(std::string_view url) {
  if (!is_safe_url(url)) {
    engine_.log().error("Application.open_url: refused the address \"" + std::string(url) +
                        "\" (only http, https and market addresses without blanks or control characters, "
                        "at most 2048 characters).");
    return false;
  }
  opened_urls_.emplace_back(url);
  if (launcher_) launcher_(opened_urls_.back());
  return true;
}

void Application::launch_with_desktop_opener(const std::string& url) {
  if (!is_safe_url(url)) {
    log_error("Application: the desktop opener refused the address \"" + url + "\".");
    return;
  }
  reap_finished_openers();
  // The argument vector takes pointers to mutable characters, hence these local copies, which must
  // outlive the spawn call.
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the result, not through errno. Success means only that the child was
  // started.
  if (const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
    log_error("Application: could not start xdg-open for \"" + url + "\": " + std::strerror(err) + ".");
    return;
  }
  running_openers().push_back(pid);
}

void Application::quit() {
  if (quit_requested_) return;  // the quit events (saves, flushes) run once
  // Set before the engine is told, so a component calling quit from its quit event returns at
  // once.
  quit_requested_ = true;
  engine_.application_quit();
}

void Application::set_in_background(bool in_background) {
  in_background_ = in_background;
  refresh();
}

void Application::set_covered_by_advert(bool covered) {
  covered_ = covered;
  refresh();
}

void Application::refresh() {
  engine_.set_game_waiting(in_background_ || covered_);
  const bool paused = in_background_ || (covered_ && is_android());
  if (paused == paused_) return;
  paused_ = paused;
  engine_.application_pause(paused);
}

}  // namespace stv
