/*
 * Builds the monkey's next action as lines of script text. Each call of next() first sees whether
 * an offline span has run its time, then gives the errands of the driver a chance, and only then
 * draws one kind of action by weight. The errands and the draws share one seeded generator, so a
 * draw added, dropped or moved changes the choices that follow it for the same seed. Between calls
 * it remembers when the network went off and whether inputs from a drive line may still be held.
 */
#include "scenario/monkey_hands.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/sim/clock.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/finger.hpp"
#include "scenario/player_object.hpp"
#include "scenario/script_parser.hpp"

namespace scenario {

namespace {

// Buttons a player presses most: they lead on through the game. Back and close are pressed too, but less.
constexpr std::array<std::string_view, 17> kLeadingWords = {
    "accept", "enter", "exit",  "claim",   "spin",     "play",   "next",  "retry", "resume",
    "ok",     "yes",   "start", "collect", "continue", "select", "level", "done"};

// A word counts wherever it stands in the name and in whatever case: "BtnNextLevel" matches on
// "next".
bool leads_on(std::string_view name) {
  std::string lower(name);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for bytes above 0x7f.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(kLeadingWords.begin(), kLeadingWords.end(),
                     [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

std::string number(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.2f", v);
  return s;
}

}  // namespace

double MonkeyHands::uniform(double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(random_);
}

std::string MonkeyHands::wait(double lo, double hi) {
  return "wait " + number(uniform(lo, hi)) + "s";
}

std::vector<MonkeyHands::Candidate> MonkeyHands::buttons(stv::Engine& engine) {
  std::vector<Candidate> out;
  for (stv::Button* b : engine.find_objects_of_type<stv::Button>()) {
    stv::SceneObject& o = b->object();
    // An object without a finger point is left out. The weights are relative: one leading button
    // among three others is drawn 6 times in 9.
    if (const std::optional<stv::Vec2> point = finger_point(engine, o))
      out.push_back({o.name(), *point, leads_on(o.name()) ? 6.0 : 1.0});
  }
  return out;
}

std::vector<std::string> MonkeyHands::drive() {
  std::vector<std::string> lines;
  // An input whose chance fails is written as 0 rather than left out, so each line sets all five
  // and nothing carries over from an earlier drive line.
  std::string line = "drive throttle " + number(chance(0.8) ? uniform(0.3, 1) : 0) + " steer " +
                     number(chance(0.5) ? uniform(-1, 1) : 0) + " brake " + number(chance(0.15) ? 1 : 0) +
                     " handbrake " + number(chance(0.1) ? 1 : 0) + " nos " + number(chance(0.1) ? 1 : 0);
  lines.push_back(std::move(line));
  lines.push_back(wait(0.3, 4));
  return lines;
}

// The daily calendar and the free-spin timer read the clock: a day on, a week on, or a day back.
std::vector<std::string> MonkeyHands::move_clock(stv::Engine& engine) {
  // The weights add up to 9, so a day on comes up 5 times in 9 and the other two twice each.
  const int pick = std::discrete_distribution<int>({5, 2, 2})(random_);
  if (pick == 0) return {"clock advance 1d"};
  if (pick == 1) return {"clock advance 7d"};
  // The step back is written as an absolute moment, 86400 seconds before what the game's own clock
  // shows.
  const stv::DateTime back = engine.service<stv::Clock>().now().plus_seconds(-86400);
  return {"clock set \"" + back.to_string() + "\""};
}

// Draws nothing from the generator, so calling it does not shift the later choices. The load has
// to follow the restart, to act on the new game.
std::vector<std::string> MonkeyHands::relaunch() const {
  if (start_scene_.empty()) return {"restart"};
  return {"restart", "load " + start_scene_};
}

std::vector<std::string> MonkeyHands::next(stv::Engine& engine, bool online, double now) {
  // The first offline call starts the span and an online one ends it. With the span begun at 40, a
  // call at 55 or later returns only the line that brings the network back. The time is looked at
  // only on a call, so a long action can overrun the limit.
  if (online) offline_since_.reset();
  if (!online && !offline_since_) offline_since_ = now;
  if (offline_since_ && now - *offline_since_ >= kMaxOfflineSeconds) return {"network online"};

  const bool driving = player_object(engine) != nullptr;
  // Most of the time in the open world goes to an errand: into a vehicle, to a mission's start point or
  // a parking spot, on to a finish; nearly all of it while a level is played.
  if (chance(driver_.on_a_level(engine) ? 0.97 : 0.85)) {
    // An empty errand is no failure: control falls through to the weighted draw below.
    std::vector<std::string> errand = driver_.next(engine, random_);
    if (!errand.empty()) {
      // Inputs a `drive` line set hold until changed: they would fight the buttons.
      if (driven_ && engine.service<stv::VehicleManager>().active_player()) {
        // The reset goes in front, before the errand presses its first button. With no active
        // player vehicle, driven_ stays set and the reset waits for a later errand.
        errand.insert(errand.begin(), "drive throttle 0 steer 0 brake 0 handbrake 0 nos 0");
        driven_ = false;
      }
      return errand;
    }
  }
  const std::vector<Candidate> taps = buttons(engine);
  enum Kind { Tap, Wait, Drive, Back, Viewer, Fill, Network, Background, Clock, Relaunch, kKinds };
  // The entries are indexed by Kind and need no fixed sum. Online, with buttons to tap and a
  // vehicle, they come to 88.9, so a tap has about 45%. A weight of 0 is never drawn, which keeps
  // Tap from picking out of an empty list. Offline, the network weighs 12 instead of 1.5, so it
  // tends to return before the limit forces it.
  std::array<double, kKinds> weights{};
  weights[Tap] = taps.empty() ? 0 : 40;
  weights[Wait] = 12;
  weights[Drive] = driving ? 25 : 0;
  weights[Back] = 2;
  weights[Viewer] = 3;
  weights[Fill] = 2;
  weights[Network] = online ? 1.5 : 12;
  weights[Background] = 1.5;
  weights[Clock] = 1.5;
  weights[Relaunch] = 0.4;
  const int kind = std::discrete_distribution<int>(weights.begin(), weights.end())(random_);

  switch (kind) {
    case Tap: {
      std::vector<double> w;
      for (const Candidate& c : taps) w.push_back(c.weight);
      const Candidate& c = taps[std::discrete_distribution<size_t>(w.begin(), w.end())(random_)];
      return {tap_at_line(c.point, c.name), wait(0, 1.5)};
    }
    case Wait:
      return {wait(0.1, 3)};
    case Drive:
      driven_ = true;
      return drive();
    case Back:
      return {"key down back", "key up back"};
    case Viewer: {
      static constexpr std::array<const char*, 3> actions = {"complete", "skip", "fail"};
      const int pick = std::discrete_distribution<int>({6, 2, 2})(random_);
      return {std::string("ads viewer ") + actions[pick]};
    }
    case Fill:
      return {std::string("ads primary ") + (chance(0.75) ? "fill" : "nofill"),
              std::string("ads secondary ") + (chance(0.75) ? "fill" : "nofill")};
    case Network:
      return {online ? "network offline" : "network online"};
    case Background:
      // Pause and resume go out in one batch, so the next choice is not made with the app still in
      // the background.
      return {"pause", wait(0.2, 5), "resume"};
    case Clock:
      return move_clock(engine);
    default:
      return relaunch();
  }
}

}  // namespace scenario
