// The application: version, platform, URL opening, quitting, pause and resume, screen sleep.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stv {

class Engine;

enum class Platform { Android, Desktop };

class Application {
 public:
  static constexpr int kNeverSleep = -1;

  explicit Application(Engine& engine) : engine_(engine) {}

  const std::string& version() const { return version_; }
  void set_version(std::string v) { version_ = std::move(v); }
  Platform platform() const { return platform_; }
  void set_platform(Platform p) {
    platform_ = p;
    refresh();
  }
  bool is_android() const { return platform_ == Platform::Android; }

  // Only http, https and market addresses without blanks or control characters are opened; others are
  // refused with an error line. The address is recorded and handed to the launcher, if one is set.
  bool open_url(std::string_view url);
  static bool is_safe_url(std::string_view url);
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  // The desktop launcher: starts a program with an argument vector, never through a shell.
  void set_launcher(std::function<void(const std::string& url)> launcher) { launcher_ = std::move(launcher); }
  // Launches `xdg-open URL` as a child process with an argument vector (the address is checked again);
  // a failure to start it is an error line in the current engine's log.
  static void launch_with_desktop_opener(const std::string& url);

  // Sets the flag and delivers the quit event to every enabled component, once.
  void quit();
  bool quit_requested() const { return quit_requested_; }
  // Two separate states keep the game from running. In the background: the player left the game (a
  // phone's home button, the desktop window minimised). Covered by an advert: a full-screen advert is in
  // front of the game. While either holds, the engine runs no game frame. What the hooks hear as the
  // application's pause is the background, and on android the advert's cover too (there the advert is
  // another screen of the phone); each state coming back lifts only its own part.
  void set_in_background(bool in_background);
  bool in_background() const { return in_background_; }
  void set_covered_by_advert(bool covered);
  bool covered_by_advert() const { return covered_; }
  // The pause the hooks heard last: every enabled component hears it, on a change only.
  bool paused() const { return paused_; }

  int sleep_timeout() const { return sleep_timeout_; }
  void set_sleep_timeout(int t) { sleep_timeout_ = t; }

 private:
  void refresh();

  Engine& engine_;
  std::string version_ = "1.0";
  Platform platform_ = Platform::Android;
  std::vector<std::string> opened_urls_;
  std::function<void(const std::string&)> launcher_;
  bool quit_requested_ = false;
  bool in_background_ = false;
  bool covered_ = false;
  bool paused_ = false;
  int sleep_timeout_ = 0;
};

}  // namespace stv
