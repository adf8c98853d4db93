/*
 * Plays a real game session frame by frame up to the states the benchmarks measure. Game time
 * moves through frames(), apart from what the session's own boot and load calls do. The Gameplay
 * steps build on each other: load the scene, enter the vehicle, then accept the race. Steps that
 * can miss their state check it with require, which throws, so the harness reports a failed
 * benchmark instead of timing the wrong scene.
 */
#include "game_bench.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/game_controller.hpp"
#include "harness.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/vehicles/ai_driver.hpp"
#include "platform/vehicles/fuel_tank.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenario/temp_folder.hpp"
#include "scenes/content_loader.hpp"
#include "session/game_session.hpp"

namespace bench {

namespace {

std::filesystem::path content_dir() {
  // Run from the repository root (./run bench) or from the build tree.
  for (auto dir : {std::filesystem::path("content"), std::filesystem::path(STV_SOURCE_DIR) / "content"})
    if (std::filesystem::exists(dir / "app.json")) return dir;
  return "content";
}

constexpr int kFps = 60;
constexpr int kRaceLevel = 3;  // the race level with four rivals

}  // namespace

struct Game::State {
  // Declaration order matters: the session is constructed from the content and the folder's path,
  // so both must come before it, and it is destroyed before them.
  GameContent content = load_game_content(content_dir());
  scenario::TempFolder folder;
  session::GameSession session{content, folder.path(), session::DeviceSettings{}};
};

Game::Game() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because unique_ptr cannot delete an incomplete type.
Game::~Game() = default;

stv::Engine& Game::engine() {
  return state_->session.engine();
}

const stv::WorldLook& Game::look() const {
  return state_->content.look;
}

void Game::frames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) state_->session.frame();
}

// Refills the tanks before each chunk of at most 600 frames, so n = 1500 runs as 600, 600 and 300.
// The speed check comes once, after the last chunk.
void Game::play_frames(int64_t n) {
  auto tanks = engine().find_objects_of_type<stv::FuelTank>();
  for (int64_t done = 0; done < n;) {
    for (stv::FuelTank* tank : tanks) tank->fuel = tank->capacity;
    const int64_t chunk = std::min<int64_t>(n - done, kFps * 10);
    frames(chunk);
    done += chunk;
  }
  if (engine().time().effective_time_scale() == 1.0f) return;
  std::string last;  // what the game said last, to tell why
  const auto& lines = engine().log().lines();
  // Starts at the fourth line from the end; the size test keeps the unsigned subtraction from
  // wrapping when the log holds fewer than four.
  for (size_t i = lines.size() > 4 ? lines.size() - 4 : 0; i < lines.size(); ++i)
    last += " | " + lines[i].text;
  throw std::runtime_error("the game no longer runs at full speed (time scale " +
                           std::to_string(engine().time().effective_time_scale()) + ")" + last);
}

void Game::boot_to(std::string_view scene) {
  state_->session.boot();
  // Gives up after 1800 frames, so the check below tells a loaded scene from a timeout.
  for (int i = 0; i < kFps * 30 && engine().scenes().active_scene_name() != scene; ++i) frames(1);
  require(engine().scenes().active_scene_name() == scene,
          "the " + std::string(scene) + " scene never loaded");
  frames(kFps * 10);  // past the adverts' first loads
}

void Game::load_gameplay() {
  state_->session.load("Gameplay");
  frames(2 * kFps);
  // Later steps dereference the instance unchecked, so its absence has to be caught here.
  require(GameController::instance.get() != nullptr, "the Gameplay scene has no controller");
}

void Game::enter_vehicle() {
  stv::Engine& e = engine();
  stv::SceneObject* character = e.find("CharPlayer");
  require(character != nullptr, "no character in the Gameplay scene");
  // Beside the chosen vehicle's door, as the scenarios walk up to it.
  e.service<stv::PhysicsWorld>().teleport(*character, {-6.5f, 0, 6}, stv::Quat::identity());
  frames(kFps / 5);
  stv::SceneObject* enter = e.find("EnterBtn");
  require(enter != nullptr, "the enter button does not show beside the vehicle");
  e.service<stv::Pointer>().tap(*enter);
  // Stops at the first frame with the player inside, or after 600 frames.
  for (int i = 0; i < kFps * 10 && !GameController::instance->inCar; ++i) frames(1);
  require(GameController::instance->inCar, "the player never got into the vehicle");
  frames(kFps);
}

stv::VehicleController& Game::player_vehicle() {
  stv::VehicleController* v = engine().service<stv::VehicleManager>().active_player();
  require(v != nullptr, "no vehicle is being driven");
  return *v;
}

void Game::race_with_four_rivals() {
  stv::Engine& e = engine();
  GameController& gc = *GameController::instance;
  // The accept operation draws its level: draw until the next draw is the level with four rivals.
  for (uint32_t seed = 1;; ++seed) {
    // Seeds are tried on a separate generator, leaving the engine's alone until one draws 3. The
    // engine then gets that seed, and no frame may run before the accept call, or another draw
    // could use up the matching value.
    stv::Random copy;
    copy.seed(seed);
    if (copy.range(0, 4) == kRaceLevel) {
      e.random().seed(seed);
      break;
    }
  }
  gc.AcceptMissionRace();  // called directly: the offer's accept button
  require(gc.x == kRaceLevel, "the race drew another level");
  frames(kFps * 6);       // the start countdown
  gc.TimerPaused = true;  // the level timer out of the way
  const auto& rivals = gc.MyAi[static_cast<size_t>(kRaceLevel)].RaceAi;
  require(rivals.size() == 4, "the race level has " + std::to_string(rivals.size()) + " rivals, not 4");
  for (const auto& rival : rivals) {
    require(rival && rival->can_control, "a rival is not driving after the countdown");
    // A rival whose object has no AIDriver is passed over.
    if (auto* ai = rival->object().get_component<stv::AIDriver>()) ai->loop = true;
  }
  frames(kFps * 5);
}

}  // namespace bench
