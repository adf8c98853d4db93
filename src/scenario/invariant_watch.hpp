// Checks, after every frame of a game state, what must hold however the game is played: numbers stay
// finite, the player is never stuck, balances stay whole, every change of one is journaled with its
// reason and no reason pays twice for one event,
// no unexpected error line is logged, and a relaunch finds the store as the quit left it. The first
// breach is kept; the monkey player and `watch invariants` in scripts fail on it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "session/game_session.hpp"

namespace scenario {

struct Violation {
  std::string invariant;  // finite, stuck, balance, payout, error-log, relaunch
  std::string message;
  long frame = 0;
  double game_time = 0;
  double real_time = 0;  // seconds of frames since the watch began, across restarts
  std::string dump;      // the game state, for a soft-lock
};

std::string describe(const Violation& v);

class InvariantWatch {
 public:
  // Seconds (game or real) after which a state the player cannot act in is a soft-lock, once every
  // button on screen has been tried.
  static constexpr double kStuckSeconds = 30;

  // Error lines that random play produces by design; each is matched as a part of the line.
  static const std::vector<std::string>& expected_errors();

  explicit InvariantWatch(session::GameSession& session);
  ~InvariantWatch();
  InvariantWatch(const InvariantWatch&) = delete;
  InvariantWatch& operator=(const InvariantWatch&) = delete;

  void allow_error(std::string text) { allowed_.push_back(std::move(text)); }
  const std::optional<Violation>& violation() const { return violation_; }
  // Frames and real seconds watched, across restarts.
  long frames() const { return frames_; }
  double real_time() const { return real_time_; }
  // The scenes the watched frames ran in, in the order first seen.
  const std::vector<std::string>& scenes() const { return scenes_; }

 private:
  // The game state as the soft-lock report shows it.
  std::string dump_state();
  struct Balance {
    std::string key;
    std::optional<stv::PrefEntry> last;
  };

  void after_frame();
  void on_log(const stv::LogLine& line);
  void at_quit(const stv::PrefStore& store);
  void at_relaunch(const stv::PrefStore& store);
  void fail(std::string invariant, std::string message, std::string dump = {});

  // `stored`: the store's entries after the frame.
  void check_finite(const std::vector<stv::PrefEntry>& stored);
  void check_stuck();
  void check_balances(const std::vector<stv::PrefEntry>& stored);
  // The journal's rows since the last look: no reason paid twice for one event. Their changes by key.
  std::map<std::string, double> check_journal();
  bool player_can_act();
  // Taps, events, adverts and scene loads so far: what can explain a payout of a tap's reason.
  size_t count_causes();

  session::GameSession& session_;
  std::vector<std::string> allowed_;
  std::optional<Violation> violation_;
  long frames_ = 0;
  std::vector<std::string> scenes_;
  double real_time_ = 0;
  std::optional<double> blocked_real_;  // real and game seconds spent unable to act, while counted
  double blocked_game_ = 0;
  size_t clicks_at_block_ = 0;  // the pointer's clicks when the player could no longer act
  // Whether a finger could tap a button, as last looked: finding where a finger reaches every button
  // is a hit test per button, too dear for every frame, and a stuck player is judged over seconds.
  bool button_reachable_ = false;
  double buttons_looked_at_ = -1;  // real time of that look
  std::vector<Balance> balances_;
  long long journal_seen_ = 0;               // the last journal row looked at
  std::map<std::string, size_t> tap_paid_;   // a tap's reason: the causes counted when it last paid
  std::set<std::string> advert_paid_;        // reason and advert of each advert's payout
  std::set<std::string> played_this_frame_;  // the game's own play: reasons paid this frame
  std::vector<stv::PrefEntry> at_quit_;
};

}  // namespace scenario
