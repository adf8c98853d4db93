/*
 * Hooks into a game session, tests its state after each frame, on each log line and across a quit
 * and relaunch, and keeps the first breach found. The constructor takes the stored balances and
 * the last journal number as a baseline before it installs the hooks, and the destructor clears
 * them. In a frame, the numbers are checked first, then the balances against the new journal rows,
 * then whether the player is stuck. Once a breach is kept, the frame checks stop, while frames,
 * real time and scenes are still counted.
 */
#include "scenario/invariant_watch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "core/payout_journal.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/echo.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/network.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/slider.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/finger.hpp"
#include "scenario/player_object.hpp"

namespace scenario {

namespace {

bool finite(stv::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(stv::Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Broken parts print as nan or inf, so the message shows which of the three is not finite.
std::string text_of(stv::Vec3 v) {
  char s[96];
  std::snprintf(s, sizeof s, "(%g, %g, %g)", v.x, v.y, v.z);
  return s;
}

std::string text_of(const stv::PrefEntry& e) {
  switch (e.type) {
    case stv::PrefType::Int:
      return "int " + std::to_string(e.int_value);
    case stv::PrefType::Float: {
      char s[48];
      std::snprintf(s, sizeof s, "float %g", e.float_value);
      return s;
    }
    case stv::PrefType::String:
      return "string \"" + e.string_value + "\"";
  }
  return "?";
}

// NaN does not equal itself, so two NaN floats are matched explicitly; otherwise an entry the
// relaunch left alone would be reported as changed.
bool same(const stv::PrefEntry& a, const stv::PrefEntry& b) {
  return a.key == b.key && a.type == b.type && a.int_value == b.int_value &&
         (a.float_value == b.float_value || (std::isnan(a.float_value) && std::isnan(b.float_value))) &&
         a.string_value == b.string_value;
}

std::optional<stv::PrefEntry> entry_of(const std::vector<stv::PrefEntry>& entries, const std::string& key) {
  for (const stv::PrefEntry& e : entries)
    if (e.key == key) return e;
  return std::nullopt;
}

// A finger can tap it now.
bool can_take_click(const stv::Engine& e, const stv::SceneObject& o) {
  return finger_point(e, o).has_value();
}

}  // namespace

std::string describe(const Violation& v) {
  char when[96];
  std::snprintf(when, sizeof when, "frame %ld, game time %.2fs, real time %.2fs", v.frame, v.game_time,
                v.real_time);
  return v.invariant + " invariant broken at " + when + ": " + v.message;
}

const std::vector<std::string>& InvariantWatch::expected_errors() {
  // The advert SDKs fail to fill, to load while offline and to open when the viewer fails: the game
  // logs each of those as an error and carries on without the advert.
  static const std::vector<std::string> lines = {
      "No internet connection. Cannot load ad.", "failed to load an ad with error : ",
      "failed to open full screen content with error : ", "App open ad is not ready yet."};
  return lines;
}

InvariantWatch::InvariantWatch(session::GameSession& session)
    : session_(session), allowed_(expected_errors()) {
  const std::vector<stv::PrefEntry> stored = session_.store().entries();
  // A key not stored yet leaves `last` empty, which check_balances counts as 0.
  for (const IntKey* key : journaled_keys()) balances_.push_back({key->name, entry_of(stored, key->name)});
  const auto& journal = session_.store().journal();
  // Rows already in the journal explain changes made before the baseline above. Starting after the
  // last of them keeps them out of the first frame's sum, which would otherwise not match the
  // store.
  if (!journal.empty()) journal_seen_ = journal.back().seq;
  session_.set_hooks({[this] { after_frame(); }, [this](const stv::LogLine& l) { on_log(l); },
                      [this](const stv::PrefStore& s) { at_quit(s); },
                      [this](const stv::PrefStore& s) { at_relaunch(s); }});
}

InvariantWatch::~InvariantWatch() {
  // The hooks capture `this`, so they must not outlive the watch.
  session_.set_hooks({});
}

// Later calls leave the first breach untouched, so a check may report one and carry on, as
// check_journal does while it still has rows to add up.
void InvariantWatch::fail(std::string invariant, std::string message, std::string dump) {
  if (violation_) return;
  const stv::Engine& e = session_.engine();
  violation_ = Violation{std::move(invariant), std::move(message), e.time().frame_count,
                         e.time().time,        real_time_,         std::move(dump)};
}

void InvariantWatch::after_frame() {
  ++frames_;
  // Real time is the sum of the session's frame times, not a clock reading; the stuck check and
  // the pause between button looks both run on it.
  real_time_ += session_.frame_time();
  const std::string& scene = session_.engine().scenes().active_scene_name();
  if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) scenes_.push_back(scene);
  if (violation_) return;
  const std::vector<stv::PrefEntry> stored = session_.store().entries();
  check_finite(stored);
  check_balances(stored);
  check_stuck();
}

void InvariantWatch::on_log(const stv::LogLine& line) {
  if (line.level != stv::LogLevel::Error) return;
  // One match anywhere in the line is enough. An empty allowed text would be found in every line
  // and so turn this check off.
  for (const std::string& allowed : allowed_)
    if (line.text.find(allowed) != std::string::npos) return;
  fail("error-log", "unexpected error line " + stv::quoted(line.text, stv::kLineLimit));
}

void InvariantWatch::check_finite(const std::vector<stv::PrefEntry>& stored) {
  stv::Engine& e = session_.engine();
  const stv::Time& t = e.time();
  // A scale of 0 passes, since a halted game is valid. NaN compares false with `< 0`, so it takes
  // isfinite to catch it.
  if (!std::isfinite(t.time_scale) || !std::isfinite(t.time) || t.time_scale < 0)
    return fail("finite", "the time scale is " + std::to_string(t.time_scale));
  for (stv::SceneObject* o : e.objects_in_hierarchy_order()) {
    if (!finite(o->transform().position()) || !finite(o->transform().rotation()))
      return fail("finite", o->path() + " is at " + text_of(o->transform().position()));
    if (auto* body = o->get_component<stv::RigidBody>()) {
      if (!finite(body->velocity()) || !finite(body->angular_velocity()))
        return fail("finite", o->path() + " moves at " + text_of(body->velocity()) + ", turning at " +
                                  text_of(body->angular_velocity()));
    }
    if (auto* image = o->get_component<stv::Image>(); image && !std::isfinite(image->fill_amount()))
      return fail("finite", o->path() + " has an image fill of " + std::to_string(image->fill_amount()));
    if (auto* slider = o->get_component<stv::Slider>(); slider && !std::isfinite(slider->value()))
      return fail("finite", o->path() + " has a slider value of " + std::to_string(slider->value()));
  }
  for (const stv::PrefEntry& p : stored)
    if (p.type == stv::PrefType::Float && !std::isfinite(p.float_value))
      return fail("finite", "the stored " + p.key + " is " + text_of(p));
}

// Only whether this sum has changed matters, not its size. With 3 accepted clicks, 5 events, 1
// advert and 2 scenes it is 11; one more accepted click makes it 12, and a tap's reason may pay
// again. Refused clicks are left out because they can't have caused a payout.
size_t InvariantWatch::count_causes() {
  stv::Engine& e = session_.engine();
  size_t clicks = 0;
  for (const stv::Pointer::Click& c : e.service<stv::Pointer>().clicks())
    if (c.refusal == stv::ClickRefusal::None) ++clicks;
  return clicks + e.service<stv::SimulatedAnalytics>().events().size() +
         e.service<stv::ShownAds>().all().size() + e.scenes().scene_history().size();
}

// Each call moves journal_seen_ past the rows it reads, so it must run once a frame: a second call
// would return no changes, and the balance check would then miss the reasons. The causes are
// counted once for all the rows, so two equal tap reasons in one batch share a count and the
// second is a breach.
std::map<std::string, double> InvariantWatch::check_journal() {
  std::map<std::string, double> changes;
  const size_t causes = count_causes();
  played_this_frame_.clear();
  for (const stv::JournalRow& r : session_.store().journal()) {
    if (r.seq <= journal_seen_) continue;
    journal_seen_ = r.seq;
    // Added before the cause is looked at, so that script rows, which skip the repeat checks
    // below, still explain their change of the balance.
    changes[r.key] += r.change;
    const std::string reason = stv::describe(r);
    // A tap's reason answers to a tap, an event, an advert or a scene load; an advert pays each reason
    // once; the game's own play (a landing, a pickup), which logs nothing, once a frame. A reward of an
    // advert that names none (granted without one) answers to a tap like any other.
    if (r.cause == "advert" && !r.advert.empty()) {
      // This set is kept from frame to frame until a relaunch, so the same advert can't pay the
      // same reason in a later frame either. Two different reasons for one advert are both
      // accepted.
      if (!advert_paid_.insert(r.key + " " + r.source + " " + r.advert).second)
        fail("payout", reason + " was paid twice for one advert (" + r.advert + ")");
    } else if (r.cause == "script") {
      continue;
    } else if (r.cause == "play") {
      // The set is emptied at each call, so the same pickup source may pay again in the next
      // frame.
      if (!played_this_frame_.insert(r.key + " " + r.source).second)
        fail("payout", reason + " was paid twice in one frame");
    } else {
      // Mode and level are part of the key, so the same source paying in another level counts as a
      // separate reason.
      const std::string key = r.key + " " + r.source + " " + r.mode + " " + std::to_string(r.level);
      // try_emplace leaves an existing entry as it is, so `it->second` still holds the count at
      // the previous payout. If the reason paid at 11 causes, a second row at 11 is a breach; a
      // row at 12 passes, and 12 is stored for the next comparison.
      const auto [it, first] = tap_paid_.try_emplace(key, causes);
      if (!first && it->second == causes)
        fail("payout", reason +
                           " was paid again with nothing between to explain a second payout (no tap, "
                           "event, advert or scene load)");
      it->second = causes;
    }
  }
  return changes;
}

// The journal is read before the loop, so a reason paid twice is reported ahead of a balance that
// doesn't add up. Each `last` is the value from the previous frame, and the difference to the
// present one must equal the sum of the key's new rows.
void InvariantWatch::check_balances(const std::vector<stv::PrefEntry>& stored) {
  std::map<std::string, double> journaled = check_journal();
  for (Balance& b : balances_) {
    std::optional<stv::PrefEntry> now = entry_of(stored, b.key);
    // The type is tested before the value, because int_value only means something for an Int
    // entry. A missing entry passes both tests.
    if (now && now->type != stv::PrefType::Int)
      return fail("balance", "the stored " + b.key + " changed type: it is now " + text_of(*now));
    if (now && now->int_value < 0) return fail("balance", "the stored " + b.key + " is " + text_of(*now));
    // A missing entry counts as 0, so deleting a balance of 250 needs rows that sum to -250. Going
    // from 120 to 170 needs a sum of 50, for instance rows of 80 and -30. A key without rows reads
    // as 0 from the map, so an unchanged balance passes.
    const long long before = b.last ? b.last->int_value : 0;
    const long long after = now ? now->int_value : 0;
    // Every change of a balance is journaled with its reason, and only real changes are.
    if (static_cast<double>(after - before) != journaled[b.key])
      return fail("payout", "the stored " + b.key + " went from " + std::to_string(before) + " to " +
                                std::to_string(after) +
                                " this frame, but the journal's rows of the frame change it by " +
                                stv::journal_number(journaled[b.key]) + ": a change without a reason");
    b.last = std::move(now);
  }
}

// The player can act when time runs and either the active vehicle can be driven or a finger can
// tap some button. The vehicle is asked first because that is cheap; the buttons are looked at
// only when it can't be driven.
bool InvariantWatch::player_can_act() {
  stv::Engine& e = session_.engine();
  // Written as a negated `>` so that a NaN scale also counts as halted.
  if (!(e.time().effective_time_scale() > 0)) return false;
  if (stv::VehicleController* player = e.service<stv::VehicleManager>().active_player()) {
    auto* body = player->object().get_component<stv::RigidBody>();
    // A vehicle without a rigid body counts as free to move; a kinematic body counts as frozen.
    if (player->can_control && player->object().active_in_hierarchy() && (!body || !body->is_kinematic()))
      return true;
  }
  constexpr double kLookEvery = 0.25;  // real seconds
  // A negative time means no look was taken yet. After a look at 10.00s, a call at 10.20s gets the
  // kept answer and one at 10.25s looks again, so the answer may be up to a quarter of a second
  // old.
  if (buttons_looked_at_ >= 0 && real_time_ - buttons_looked_at_ < kLookEvery) return button_reachable_;
  buttons_looked_at_ = real_time_;
  button_reachable_ = false;
  for (stv::Button* b : e.find_objects_of_type<stv::Button>())
    if (can_take_click(e, b->object())) return button_reachable_ = true;
  return false;
}

// Counts how long the player has been unable to act, and reports a breach only when the time is
// up, no click is fresh and each tappable button has been tried. One frame in which the player can
// act starts the count over.
void InvariantWatch::check_stuck() {
  stv::Engine& e = session_.engine();
  if (player_can_act()) {
    blocked_real_.reset();
    blocked_game_ = 0;
    return;
  }
  if (!blocked_real_) {
    blocked_real_ = 0;
    // Remembers where the click list stood, so that taps made before the game stopped don't pass
    // for attempts to get out.
    clicks_at_block_ = e.service<stv::Pointer>().clicks().size();
  }
  // Offline or in the background, the outside world holds the game, not the game itself; while a scene
  // loads (a button led on to it), the game goes on by itself: those spans do not count.
  if (!e.service<stv::Network>().reachable() || e.service<stv::Application>().paused() ||
      e.scenes().pending_scene_loads() > 0)
    return;
  *blocked_real_ += session_.frame_time();
  blocked_game_ += e.time().delta_time;
  // Either clock is enough: 12 real seconds with 30 game seconds goes on to the verdict, and so do
  // 30 real seconds in a game whose own time stands still.
  if (*blocked_real_ < kStuckSeconds && blocked_game_ < kStuckSeconds) return;
  // Where a tap leads shows a frame or two later (the loading screen a button shows starts its load in the
  // next frame): no verdict right after a click.
  const auto& clicks = e.service<stv::Pointer>().clicks();
  // An accepted click in frame 100 holds the verdict back through frame 102; frame 103 may give
  // it.
  constexpr long kLeadOnFrames = 2;
  if (!clicks.empty() && clicks.back().refusal == stv::ClickRefusal::None &&
      e.time().frame_count - clicks.back().frame <= kLeadOnFrames)
    return;
  // A pause menu holds the game too, until the player leaves it: only when every button on screen was
  // tried since the game stopped, and none led on, is the player stuck.
  std::set<std::string> tried;
  // With 7 clicks at the block and 10 now, entries 7, 8 and 9 are looked at. A refused click does
  // not make its button tried.
  for (size_t i = std::min(clicks_at_block_, clicks.size()); i < clicks.size(); ++i)
    if (clicks[i].refusal == stv::ClickRefusal::None) tried.insert(clicks[i].object);
  std::string buttons;
  for (stv::Button* b : e.find_objects_of_type<stv::Button>()) {
    if (!can_take_click(e, b->object())) continue;
    // One reachable button left untried is enough to hold off the verdict. The counts are kept, so
    // the test is repeated in the following frames until the button is tapped or the player can
    // act. Buttons are told apart by path, so two with the same path count as one.
    if (!tried.count(b->object().path())) return;
    buttons += (buttons.empty() ? "" : ", ") + b->object().path();
  }
  char s[160];
  std::snprintf(s, sizeof s, "the player could not act for %.1fs of real time (%.1fs of game time)",
                *blocked_real_, blocked_game_);
  fail("stuck",
       s + (buttons.empty() ? std::string(" and no button takes a click")
                            : ", and tapping every button on screen (" + buttons + ") did not lead on"),
       dump_state());
}

std::string InvariantWatch::dump_state() {
  stv::Engine& e = session_.engine();
  std::ostringstream out;
  out << "scene " << e.scenes().active_scene_name() << ", time scale " << e.time().effective_time_scale()
      << " (the game's " << e.time().time_scale << ", holds:";
  for (const std::string& h : e.time().holds) out << " " << h;
  out << "), online " << (e.service<stv::Network>().reachable() ? "yes" : "no") << ", in the background "
      << (e.service<stv::Application>().paused() ? "yes" : "no") << "\n";
  out << "pending invocations " << e.pending_invocations() << ", running routines " << e.running_routines()
      << "\n";
  if (stv::VehicleController* player = e.service<stv::VehicleManager>().active_player()) {
    auto* body = player->object().get_component<stv::RigidBody>();
    out << "player vehicle " << player->object().path() << ": can_control "
        << (player->can_control ? "true" : "false") << (body && body->is_kinematic() ? ", frozen" : "")
        << "\n";
  } else {
    out << "no player vehicle\n";
  }
  out << "buttons on screen:\n";
  // Buttons out of reach are listed too, with a mark, so the report tells a covered button from a
  // missing one. Each gets its own hit test here, not the kept answer of player_can_act.
  for (stv::Button* b : e.find_objects_of_type<stv::Button>())
    out << "  " << b->object().path() << (can_take_click(e, b->object()) ? "" : " (no finger can tap it)")
        << "\n";
  out << "frozen bodies:\n";
  for (stv::RigidBody* body : e.find_objects_of_type<stv::RigidBody>())
    if (body->is_kinematic()) out << "  " << body->object().path() << "\n";
  return out.str();
}

// The copy must be taken before the relaunch: at_relaunch compares against it, and with an empty
// copy the first stored entry would be reported as one the quit did not leave.
void InvariantWatch::at_quit(const stv::PrefStore& store) {
  at_quit_ = store.entries();
}

// The counts restart with the new engine, but the balances and journal_seen_ stay, so the first
// frame after the relaunch is compared with the last one checked before the quit. A cause count
// kept from the old engine could match one in the new by chance and make a fair payout look like a
// repeat, so those records go.
void InvariantWatch::at_relaunch(const stv::PrefStore& store) {
  blocked_real_.reset();  // the new engine starts over
  blocked_game_ = 0;
  // The new engine's records, adverts and frames start afresh; the journal goes on.
  tap_paid_.clear();
  advert_paid_.clear();
  // Both sorted by key, as the store lists them.
  const std::vector<stv::PrefEntry>& before = at_quit_;
  const std::vector<stv::PrefEntry> after = store.entries();
  // Walks both lists side by side; the list with the smaller key has an entry the other lacks.
  // With a, c before and a, b, c after, the second step compares c with b and reports b as new.
  for (size_t i = 0, j = 0; i < before.size() || j < after.size();) {
    // The end of `after` is tested first, so that after[j] is not read past the end.
    if (j == after.size() || (i < before.size() && before[i].key < after[j].key))
      return fail("relaunch",
                  "the relaunch lost the stored " + before[i].key + " (" + text_of(before[i]) + ")");
    if (i == before.size() || after[j].key < before[i].key)
      return fail("relaunch", "the relaunch found a stored " + after[j].key + " that the quit did not leave");
    // Neither key is smaller here, so both entries have the same key and only type and value can
    // differ.
    if (!same(before[i], after[j]))
      return fail("relaunch", "the stored " + before[i].key + " was " + text_of(before[i]) +
                                  " at the quit and is " + text_of(after[j]) + " after the relaunch");
    ++i;
    ++j;
  }
}

}  // namespace scenario
