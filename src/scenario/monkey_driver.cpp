#include "scenario/monkey_driver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/character/third_person.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/finger.hpp"
#include "scenario/player_object.hpp"

namespace scenario {

namespace {

struct KindInfo {
  const char* name;
  const char* level_root;     // the level objects' names, with the index after
  const char* offer_panel;    // null: no offer (parking)
  const char* accept_button;  // on the offer panel
  const char* decline_button;
  const char* accept_event;
};

constexpr std::array<KindInfo, kMissionKinds> kKinds = {{
    {"jump", "levels", "objectivePanel", "AcceptMissionJumpBtn", "DeclineMissionJumpBtn",
     "Accept_Jump_Mission"},
    {"mega ramp", "MegaRams_Levels", "objectivePanel_MegaRamp", "AcceptMissionMegaRampBtn",
     "DeclineMissionMegaRampBtn", "Accept_MegaRamp_Mission"},
    {"wooden ramp", "WoodRamp_Levels", "objectivePanel_Woodramp", "AcceptMissionWoodRampBtn",
     "DeclineMissionWoodRampBtn", "Accept_WoodenJump_Mission"},
    {"race", "Race_Levels", "objectivePanelRace", "AcceptMissionRaceBtn", "DeclineMissionRACEBtn",
     "Accept_Race_Mission"},
    {"parking", nullptr, nullptr, nullptr, nullptr, nullptr},
}};

const KindInfo& info(MissionKind kind) {
  return kKinds[static_cast<size_t>(kind)];
}

// Close enough to a route point to take the next one, in metres; for a race's checkpoint, well inside its
// trigger (18 m across).
constexpr float kReached = 9;
constexpr float kInsideCheckpoint = 5;
// The speed under which a vehicle with the throttle held counts as held up, in km/h.
constexpr float kHeldUp = 3;
// Speeds in km/h: the errands' cruise; the slide's, well over the drift scorer's 80 so that the spin
// scores for a good while; the least a slide at the end of a run-up starts at.
constexpr float kCruise = 85;
constexpr float kSlideSpeed = 140;
constexpr float kLateSlideSpeed = 100;
// Slides on one level before the monkey goes for the finish with what it has.
constexpr int kMaxSlides = 6;

// Degrees from the vehicle's heading to the target, clockwise seen from above (to the right) positive.
float bearing(const stv::SceneObject& vehicle, stv::Vec3 target) {
  const stv::Vec3 f = vehicle.transform().forward();
  const stv::Vec3 d = target - vehicle.transform().position();
  return std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z) * 57.29578f;
}

bool shown(stv::Engine& engine, const char* name) {
  const stv::SceneObject* o = engine.find(name);
  return o && o->active_in_hierarchy();
}

// The number a HUD text shows; nothing when it shows none (the NOS count reads "AD" at 0).
std::optional<int> number_on(stv::Engine& engine, const char* name) {
  const stv::SceneObject* o = engine.find(name);
  const stv::Text* text = o && o->active_in_hierarchy() ? o->get_component<stv::Text>() : nullptr;
  if (!text) return std::nullopt;
  int value = 0;
  const char* end = text->text.data() + text->text.size();
  const auto [stop, error] = std::from_chars(text->text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The walking character, whether it walks (active) or sits in a vehicle (inactive).
const stv::SceneObject* character_of(stv::Engine& engine) {
  const std::vector<stv::ThirdPersonCharacter*> found =
      engine.find_objects_of_type<stv::ThirdPersonCharacter>(true);
  return found.empty() ? nullptr : &found.front()->object();
}

const std::vector<LevelContent>& table(const LevelsContent& levels, MissionKind kind) {
  switch (kind) {
    case MissionKind::MegaRamp:
      return levels.MegaRams_Levels;
    case MissionKind::WoodenRamp:
      return levels.WoodRamp_Levels;
    case MissionKind::Race:
      return levels.Race_Levels;
    default:
      return levels.levels;
  }
}

}  // namespace

std::string_view mission_kind_name(MissionKind kind) {
  return info(kind).name;
}

std::optional<MonkeyDriver::Level> MonkeyDriver::active_level(stv::Engine& engine) const {
  for (size_t k = 0; k < kMissionKinds; ++k) {
    const KindInfo& i = kKinds[k];
    if (!i.level_root) continue;
    const std::vector<LevelContent>& rows = table(content_.levels, static_cast<MissionKind>(k));
    const std::string prefix = i.level_root;
    for (const stv::SceneObject* root : engine.roots()) {
      const std::string& name = root->name();
      if (!root->active_self() || !name.starts_with(prefix) || name.size() == prefix.size()) continue;
      const std::string digits = name.substr(prefix.size());
      if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
      const size_t index = std::stoul(digits);
      if (index < rows.size()) return Level{static_cast<MissionKind>(k), &rows[index]};
    }
  }
  return std::nullopt;
}

std::vector<std::string> MonkeyDriver::hold(stv::Engine& engine, const std::vector<std::string>& buttons,
                                            double seconds) {
  std::vector<std::string> lines;
  std::vector<std::string> held;
  for (const std::string& b : buttons) {
    const stv::SceneObject* o = engine.find(b);
    // A thumb presses only what it can reach.
    if (!o || !finger_point(engine, *o, false)) continue;
    lines.push_back("press " + b);
    held.push_back(b);
  }
  char wait[32];
  std::snprintf(wait, sizeof wait, "wait %.2fs", seconds);
  lines.push_back(wait);
  for (auto it = held.rbegin(); it != held.rend(); ++it) lines.push_back("release " + *it);
  return lines;
}

std::vector<std::string> MonkeyDriver::steer_to(stv::Engine& engine, stv::Vec3 target, Pace pace) {
  stv::SceneObject* vehicle = player_object(engine);
  const stv::VehicleController* controller = engine.service<stv::VehicleManager>().active_player();
  if (!vehicle || !controller) return {};
  const float speed = controller->speed();
  const float angle = bearing(*vehicle, target);
  const float distance = stv::flat_distance(vehicle->transform().position(), target);
  constexpr double kStep = 0.3;
  // Held up against something: back away turning, then try again.
  stuck_seconds_ = speed < kHeldUp ? stuck_seconds_ + kStep : 0;
  if (stuck_seconds_ > 2.5) {
    stuck_seconds_ = 0;
    return hold(engine, {"brake", angle > 0 ? "left" : "right"}, 1.5);
  }
  std::vector<std::string> buttons;
  const bool near = pace == Pace::Stop && distance < 14;
  // Slow for a sharp turn, as a driver does, and never so fast that a route point flies past.
  const bool sharp = std::abs(angle) > 30 && speed > 45;
  const float top = pace == Pace::FlatOut ? std::numeric_limits<float>::max() : kCruise;
  if ((near && speed > 12) || sharp)
    buttons.push_back("brake");
  else if ((!near || speed < 6) && speed < top)
    buttons.push_back("RaceBtn");
  if (angle > 8) buttons.push_back("right");
  if (angle < -8) buttons.push_back("left");
  return hold(engine, buttons, kStep);
}

// The mega ramp's finish counts the drift score, the chain or the total banked, against the level's target:
// a run-up along the ramp's line away from it, flat out (on a NOS charge while there is one), a handbrake
// pulse with a steer that throws the vehicle into a slide, then the handbrake held until the chain banks;
// again while the total the HUD shows is short of the target shown beside it. Nothing once done.
std::vector<std::string> MonkeyDriver::drift(stv::Engine& engine, const LevelContent& row) {
  stv::SceneObject* vehicle = player_object(engine);
  const stv::VehicleController* controller = engine.service<stv::VehicleManager>().active_player();
  if (!vehicle || !controller || !row.ramp || slides_ >= kMaxSlides) drift_ = Drift::Done;
  if (drift_ == Drift::Done) return {};
  const float speed = controller->speed();
  // The handbrake held keeps the slide going while it is fast enough to score, then stops the vehicle;
  // the brake would be the reverse gear of a vehicle spun round. The chain shows until it banks.
  if (drift_ == Drift::Settle) {
    if (shown(engine, "ScoreBG")) return hold(engine, {"handbrake"}, 0.5);
    drift_ = Drift::RunUp;
    run_up_.reset();
  }
  const std::optional<int> target = number_on(engine, "DriftTargettext");
  const std::optional<int> total = number_on(engine, "TotalScoreText");
  if (target && total && *total >= *target) {
    drift_ = Drift::Done;
    return {};
  }
  const stv::Vec3 ramp = row.ramp->position;
  stv::Vec3 along = row.finish.volume.position - ramp;
  along.y = 0;
  const float length = std::hypot(along.x, along.z);
  if (length <= 0) {
    drift_ = Drift::Done;
    return {};
  }
  along = along * (1 / length);
  const stv::Vec3 at = vehicle->transform().position();
  // Two points on the ramp's line behind it, far apart: each run-up heads for the farther.
  if (!run_up_ || stv::flat_distance(at, *run_up_) < 30) {
    const stv::Vec3 far = ramp - along * 400, close = ramp - along * 100;
    run_up_ = stv::flat_distance(at, far) > stv::flat_distance(at, close) ? far : close;
    nos_fired_ = false;
  }
  const float angle = bearing(*vehicle, *run_up_);
  // Flat out at the end of the run-up, or at the slide's speed before it: the faster, the longer it scores.
  const bool fast = speed >= std::min(kSlideSpeed, controller->max_speed * 0.9f) ||
                    (speed >= kLateSlideSpeed && stv::flat_distance(at, *run_up_) < 60);
  if (fast && std::abs(angle) < 15) {
    drift_ = Drift::Settle;
    ++slides_;
    return hold(engine, {"RaceBtn", "handbrake", "right"}, 0.4);
  }
  std::vector<std::string> lines;
  // A NOS charge once the vehicle is under way and lined up; with none left the button asks for an advert.
  const std::optional<int> charges = number_on(engine, "NOSValue");
  const stv::SceneObject* nos = engine.find("nos");
  if (!nos_fired_ && speed > 30 && std::abs(angle) < 10 && charges && *charges > 0 && nos)
    if (const std::optional<stv::Vec2> point = finger_point(engine, *nos)) {
      lines.push_back(tap_at_line(*point, "nos"));
      nos_fired_ = true;
    }
  for (const std::string& l : steer_to(engine, *run_up_, Pace::FlatOut)) lines.push_back(l);
  return lines;
}

std::vector<std::string> MonkeyDriver::play_level(stv::Engine& engine, const Level& level) {
  if (route_level_ != level.row) {
    route_level_ = level.row;
    route_step_ = 0;
    drift_ = level.kind == MissionKind::MegaRamp ? Drift::RunUp : Drift::Done;
    run_up_.reset();
    slides_ = 0;
  }
  // The vehicle is held until the start countdown ends.
  if (shown(engine, "StartTimer")) return {"wait 0.50s"};
  if (std::vector<std::string> lines = drift(engine, *level.row); !lines.empty()) return lines;
  std::vector<stv::Vec3> route;
  if (level.row->ramp) {
    // Lined up on the ramp from a little way before it, then over it into the finish.
    const stv::Vec3 ramp = level.row->ramp->position;
    const stv::Vec3 along = level.row->finish.volume.position - ramp;
    const float length = std::hypot(along.x, along.z);
    if (length > 0) route.push_back(ramp - along * (level.row->ramp->size.z / length));
    route.push_back(ramp);
  }
  // A race's finish counts only after its checkpoints, in order; each is passed only well inside it.
  route.insert(route.end(), level.row->checkpoints.begin(), level.row->checkpoints.end());
  route.push_back(level.row->finish.volume.position);
  stv::SceneObject* vehicle = player_object(engine);
  if (!vehicle) return {};
  const stv::VehicleController* controller = engine.service<stv::VehicleManager>().active_player();
  const float reached = level.row->checkpoints.empty()
                            ? std::max(kReached, (controller ? controller->speed() : 0) * 0.2f)
                            : kInsideCheckpoint;
  while (route_step_ + 1 < route.size() &&
         stv::flat_distance(vehicle->transform().position(), route[route_step_]) < reached)
    ++route_step_;
  return steer_to(engine, route[std::min(route_step_, route.size() - 1)], Pace::Cruise);
}

std::vector<std::string> MonkeyDriver::walk_to_a_vehicle(stv::Engine& engine) {
  const stv::SceneObject* character = character_of(engine);
  if (const stv::SceneObject* enter = engine.find("EnterBtn"); enter && enter->active_in_hierarchy()) {
    // At the door: in, unless a panel lies over the button (the other hands close it first).
    if (const std::optional<stv::Vec2> at = finger_point(engine, *enter))
      return {tap_at_line(*at, "EnterBtn"), "wait 3.00s"};
    return {};
  }
  const stv::SceneObject* nearest = nullptr;
  float best = 1e30f;
  for (stv::VehicleController* v : engine.find_objects_of_type<stv::VehicleController>()) {
    const float d = stv::flat_distance(v->object().transform().position(), character->transform().position());
    if (v->object().active_in_hierarchy() && d < best) best = d, nearest = &v->object();
  }
  if (!nearest) return {};
  // The driver's door, on the vehicle's left: walking into its back only pushes it away.
  const stv::Vec3 door = nearest->transform().position() - nearest->transform().right() * 2.5f;
  const float angle = bearing(*character, door);
  std::vector<std::string> keys;
  if (std::abs(angle) < 40) keys.push_back("up");
  if (angle > 10) keys.push_back("right");
  if (angle < -10) keys.push_back("left");
  std::vector<std::string> lines;
  for (const std::string& k : keys) lines.push_back("key down " + k);
  lines.push_back("wait 0.30s");
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) lines.push_back("key up " + *it);
  return lines;
}

// An offer on screen: taken when the errand was for it, turned down when the errand is for another kind
// (the player is on the way elsewhere; the offer's panel would take every tap), either at random without
// an errand.
std::vector<std::string> MonkeyDriver::answer_offer(stv::Engine& engine, std::mt19937& random) {
  for (size_t k = 0; k < kMissionKinds; ++k) {
    const KindInfo& i = kKinds[k];
    if (!i.offer_panel || !shown(engine, i.offer_panel)) continue;
    const MissionKind kind = static_cast<MissionKind>(k);
    const bool take = errand_ ? *errand_ == kind : std::bernoulli_distribution(0.5)(random);
    const char* button = take ? i.accept_button : i.decline_button;
    const stv::SceneObject* o = engine.find(button);
    const std::optional<stv::Vec2> at = o ? finger_point(engine, *o) : std::nullopt;
    if (!at) continue;
    if (take) {
      errand_.reset();
      errand_steps_ = arrived_steps_ = 0;
    }
    return {tap_at_line(*at, button), "wait 0.50s"};
  }
  return {};
}

std::vector<std::string> MonkeyDriver::next(stv::Engine& engine, std::mt19937& random) {
  const stv::SceneObject* character = character_of(engine);
  if (!character) return {};
  if (std::vector<std::string> lines = answer_offer(engine, random); !lines.empty()) return lines;
  // A panel over the game (the pause menu, a result, a dialogue) or a clock that stands still takes the
  // thumbs off the controls: the other hands tap what the panel offers.
  if (stv::top_modal_panel(engine) || !(engine.time().effective_time_scale() > 0)) return {};
  // On foot: to the nearest vehicle, and in.
  if (character->active_in_hierarchy()) return walk_to_a_vehicle(engine);
  const stv::VehicleController* controller = engine.service<stv::VehicleManager>().active_player();
  if (!controller || !player_object(engine)) return {};
  if (const std::optional<Level> level = active_level(engine)) return play_level(engine, *level);
  route_level_ = nullptr;
  if (!controller->can_control) return {};
  if (!errand_) {
    // The kind won least so far, ties drawn at random.
    std::vector<MissionKind> least;
    int fewest = 1 << 30;
    for (size_t k = 0; k < kMissionKinds; ++k) {
      const int won = tally_.won[k] * 4 + tally_.started[k];
      if (won < fewest) least.clear(), fewest = won;
      if (won == fewest) least.push_back(static_cast<MissionKind>(k));
    }
    errand_ = least[std::uniform_int_distribution<size_t>(0, least.size() - 1)(random)];
    const size_t spots = content_.world.parkingSpots.size();
    parking_spot_ = spots ? std::uniform_int_distribution<size_t>(0, spots - 1)(random) : 0;
  }
  const WorldContent::StartPoints& starts = content_.world.startPoints;
  const std::vector<Volume>* points = nullptr;
  switch (*errand_) {
    case MissionKind::Jump:
      points = &starts.jump;
      break;
    case MissionKind::MegaRamp:
      points = &starts.megaRamp;
      break;
    case MissionKind::WoodenRamp:
      points = &starts.woodRamp;
      break;
    case MissionKind::Race:
      points = &starts.race;
      break;
    default:
      break;
  }
  const bool parking = *errand_ == MissionKind::Parking;
  const std::vector<Volume>& spots = content_.world.parkingSpots;
  if ((parking && spots.empty()) || (!parking && (!points || points->empty()))) {
    errand_.reset();
    return {};
  }
  const stv::Vec3 target = parking ? spots[parking_spot_].position : points->front().position;
  // An errand that does not come off (a spot completed already, an offer that does not show, a way
  // that is blocked) is given up after a while.
  stv::SceneObject* vehicle = player_object(engine);
  arrived_steps_ = stv::flat_distance(vehicle->transform().position(), target) < 4 ? arrived_steps_ + 1 : 0;
  if (++errand_steps_ > 500 || arrived_steps_ > 12) {
    errand_.reset();
    errand_steps_ = arrived_steps_ = 0;
    return {};
  }
  return steer_to(engine, target, parking ? Pace::Stop : Pace::Cruise);
}

void MonkeyDriver::observe(stv::Engine& engine) {
  const std::vector<stv::AnalyticsEvent>& events = engine.service<stv::SimulatedAnalytics>().events();
  if (events_seen_ > events.size()) events_seen_ = 0;  // a relaunch: a new game state's events
  for (; events_seen_ < events.size(); ++events_seen_)
    for (size_t k = 0; k < kMissionKinds; ++k)
      if (kKinds[k].accept_event && events[events_seen_].name == kKinds[k].accept_event) {
        ++tally_.started[k];
        accepted_ = static_cast<MissionKind>(k);
      }
  // A parking spot starts its ring when the vehicle stands on it, and is won once the ring is full.
  const size_t parking = static_cast<size_t>(MissionKind::Parking);
  const bool on_spot = shown(engine, "Fill_parking");
  if (on_spot && !on_spot_) {
    ++tally_.started[parking];
    ring_seen_ = true;
  }
  on_spot_ = on_spot;
  const bool completion = shown(engine, "ParkComple") || shown(engine, "LevelComplete");
  if (completion && !completion_shown_) {
    if (accepted_) {
      ++tally_.won[static_cast<size_t>(*accepted_)];
      accepted_.reset();
    } else {
      // The ring can show and fill between two looks: its start counts with the win.
      if (!ring_seen_) ++tally_.started[parking];
      ring_seen_ = false;
      ++tally_.won[parking];
      errand_.reset();
    }
  }
  completion_shown_ = completion;
  // A mission that ended without a win (failed, left, reset) leaves no kind open.
  if (!completion && accepted_ && !active_level(engine)) accepted_.reset();
}

}  // namespace scenario
