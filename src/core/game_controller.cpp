/*
 * Sets the Gameplay scene up on start, then runs its level clock, pause, volume and control
 * settings, and puts the world back after a mission. The clock is a repeating invoke of GameTimer:
 * each tick lowers LevelTime, and the tick that lands on zero goes to waterfail. Choices such as
 * the volume and the control layout are read from SaveKeys at the start and stored again when the
 * player changes them. Level indexes taken from the save pass through row, which logs a bad one
 * and returns null so that the caller skips its step.
 */
#include "core/game_controller.hpp"

#include <cstdlib>

#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "core/vehicle_package.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/sdk/analytics_client.hpp"

namespace {

// At least two digits, as the timer shows minutes and seconds; a negative value keeps its sign.
std::string two_digits(int v) {
  // The sign is taken off before padding so that it does not count as a digit: -5 becomes "5",
  // then "05", then "-05".
  std::string digits = std::to_string(std::abs(v));
  if (digits.size() < 2) digits.insert(0, "0");
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

void GameController::awake() {
  instance = this;
  show(Env);
  // pause and the failure dialog leave the time scale at zero, and NextBtn and mainMenu do not
  // raise it before loading, so normal speed is set here.
  engine().set_time_scale(1.0f);
}

void GameController::start() {
  HANDLER = AdsPackageHandler::find();
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Show_SB_LeftAd();
    h->Show_SB_RightAd();
  }
  // Has to come before the slider reads the key. A stored volume of 0 exists and is kept; only a
  // save without the key gets full volume.
  if (!SaveKeys::musicVolume.exists()) SaveKeys::musicVolume.set(1.0f);
  if (stv::Slider* slider = volumeSlider.get()) slider->set_value(SaveKeys::musicVolume.get());
  CarJumpValue();
  ChangeNosValue();
  control_Change(SaveKeys::cotrolset.get());
  if (SoundManager* music = SoundManager::instance().get()) music->playMainMenuSound();
  invoke(&GameController::TrafficOff, 1.5);
  log_event("Gameplay_Started");
}

// Keeps one vehicle and destroys the others: with three entries and finalPlayer() at 1, entries 0
// and 2 are destroyed and entry 1 is activated. Empty entries are passed over. The vehicle stays
// where it stands when the level has no row or no spawn point.
void GameController::ActivePlayer() {
  const int chosen = SaveData::Instance().finalPlayer();
  in_table(chosen, players.size(), "players", "keeping the stored \"selectedPlayer\"");
  for (size_t i = 0; i < players.size(); ++i) {
    stv::SceneObject* vehicle = players[i].get();
    if (!vehicle) continue;
    if (static_cast<int>(i) != chosen) {
      engine().destroy(*vehicle);
      continue;
    }
    vehicle->set_active(true);
    const Level_Data* level =
        row(levels, SaveData::Instance().CurrentLevel, "levels", "the vehicle's spawn point");
    if (level && level->SpawnPoint) SetPlayerPosition(*vehicle, level->SpawnPoint->transform());
  }
}

void GameController::SetPlayerPosition(stv::SceneObject& Player, const stv::Transform& Position) {
  Player.transform().set_local_position(Position.position());
  Player.transform().set_rotation(Position.rotation());
}

void GameController::activeLevelObjective() {
  const Level_Data* level = row(levels, SaveData::Instance().CurrentLevel, "levels", "the level objective");
  if (!level || level->Objectives.empty()) return;
  show(Game_Elements.objectivePanel);
  if (stv::Text* text = Game_Elements.objectiveText.get()) text->text = level->Objectives;
}

// One tick per second while the timer runs; a paused tick changes nothing. From 126 it goes to
// 125, which gives 2 minutes and 5 seconds, shown as "02:05". The loss needs LevelTime to land
// exactly on 0, so it has to start as a whole number of seconds.
void GameController::GameTimer() {
  if (TimerPaused) return;
  if (LevelTime >= 0) LevelTime -= 1;
  const int t = static_cast<int>(LevelTime);
  seconds = t % 60;
  minutes = t / 60;
  time = two_digits(minutes) + ":" + two_digits(seconds);
  stv::Text* text = Game_Elements.Timer_txt.get();
  if (text) text->text = time;
  // The tick from 16 to 15 is the first to turn the text red; the one from 1 to 0 takes the other
  // branch.
  if (LevelTime > 0 && LevelTime <= 15) {
    if (text) text->color = stv::Color::red();
  } else if (LevelTime == 0) {
    waterfail();
  }
}

void GameController::ResetLevel() {
  give_up();
  // Goes by playing_, so it must run before playing_ is set to free roam below; after a race,
  // current_mode would otherwise already return the jump mode.
  current_mode().hide_levels();
  if (stv::SceneObject* anchor = TelePortToJum.get()) transport_player_vehicle(anchor->transform());
  if (stv::CanvasGroup* hud = Hud.get()) hud->set_alpha(1.0f);
  show(StarterTriggers);
  show(Collectable);
  show(SpeedCheck);
  show(Traffic_Holder);
  hide(StartPoint);
  // checkLevelReward and doubleTheReward can have hidden this button, so it is brought back for
  // the next mission.
  show(Game_Elements.doubleRewardBtn);
  store_play_mode(PlayMode::FreeRoam);
  activation_ = Activation::FreeRoam;
  playing_ = PlayMode::FreeRoam;
}

void GameController::gamePause() {
  AdsPackageHandler::show_interstitial_then(stv::weak_callback(*this, &GameController::pause), true);
}

void GameController::pause() {
  engine().set_time_scale(0.0f);
  show(Game_Elements.PauseMenu);
}

void GameController::resume() {
  engine().set_time_scale(1.0f);
  hide(Game_Elements.PauseMenu);
}

void GameController::ChangeVolume() {
  stv::Slider* slider = volumeSlider.get();
  if (!slider) return;
  engine().service<stv::AudioListener>().set_volume(slider->value());
  SaveKeys::musicVolume.set(slider->value());
}

// Stores the slider's position only; ChangeVolume also passes it to the audio listener.
void GameController::Save() {
  if (stv::Slider* slider = volumeSlider.get()) SaveKeys::musicVolume.set(slider->value());
}

void GameController::Load() {
  if (stv::Slider* slider = volumeSlider.get()) slider->set_value(SaveKeys::musicVolume.get());
}

// An id outside the table changes nothing, neither the shown layout nor the stored choice.
// Otherwise exactly one layout is shown: id 1 shows entry 1 and hides 0 and 2.
void GameController::control_Change(int id) {
  if (id < 0 || id >= static_cast<int>(controls.size())) return;
  for (size_t i = 0; i < controls.size(); ++i) set_shown(controls[i], static_cast<int>(i) == id);
  set_mobile_controller(id);
  SaveKeys::cotrolset.set(id);
}

// Only the two ends of the scrollbar choose a behaviour, 0 for drift and 1 for grip; at a position
// in between the current one stays.
void GameController::SetBehaviorType() {
  stv::Scrollbar* bar = BehaviourScrollbar.get();
  if (!bar) return;
  if (bar->value() == 0.0f)
    set_driving_behaviour(stv::Behavior::Drift);
  else if (bar->value() == 1.0f)
    set_driving_behaviour(stv::Behavior::Grip);
}

// Only looks the object up and hides nothing. It runs 1.5 seconds after start and replaces the
// reference that ResetLevel later shows.
void GameController::TrafficOff() {
  Traffic_Holder = engine().find("TrafficHolder");
}

void GameController::sHOWMED() {
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Show_MB_Ad();
    h->SB_Hide_Left();
  }
}

void GameController::HIDEMED() {
  if (AdsPackageHandler* h = HANDLER.get()) {
    h->Hide_MB();
    h->Show_SB_LeftAd();
  }
}

// At zero the label reads "AD" instead of a number, matching CarJump, which then asks for an
// advert instead of jumping. Call it after each change of the stored count, as the label does not
// follow the key by itself.
void GameController::CarJumpValue() {
  const int jumps = SaveKeys::JumpCar.get();
  stv::Text* text = JUMPValue.get();
  if (text) text->text = std::to_string(jumps);
  if (jumps > 0) {
    hide(JumpPurBtn);
  } else {
    show(JumpPurBtn);
    if (text) text->text = "AD";
  }
}

void GameController::ChangeNosValue() {
  const int charges = SaveKeys::NOS.get();
  if (stv::Text* text = NOSValue.get()) text->text = charges > 0 ? std::to_string(charges) : "AD";
}

// Valid indexes run from 0 to size - 1: with 5 entries, 4 passes and 5 is logged. The sign is
// tested before the cast to an unsigned type.
bool GameController::in_table(int index, size_t size, std::string_view table_name, std::string_view step) {
  if (index >= 0 && static_cast<size_t>(index) < size) return true;
  engine().log().error("GameController \"" + object().path() + "\": index " + std::to_string(index) +
                       " is outside " + std::string(table_name) + " (" + std::to_string(size) +
                       " entries); " + std::string(step) + " is skipped.");
  return false;
}

// The pointer leads into the table itself, so it must not be kept across a change of the table's
// size. On null the error line is already written.
Level_Data* GameController::row(std::vector<Level_Data>& table, int index, std::string_view table_name,
                                std::string_view step) {
  return in_table(index, table.size(), table_name, step) ? &table[static_cast<size_t>(index)] : nullptr;
}

// The old repeat is cancelled first, as two running at once would take two seconds off per second.
// With the timer disabled, the old one still stops and none starts.
void GameController::start_level_timer() {
  stop_level_timer();
  if (isTimerEnabled) invoke_repeating(&GameController::GameTimer, 1.0, 1.0);
}

void GameController::stop_level_timer() {
  cancel_invoke(&GameController::GameTimer);
}

void GameController::click_sound() {
  play_button_click();
}

void GameController::log_event(std::string_view name) {
  engine().service<stv::AnalyticsClient>().log_event(name);
}
