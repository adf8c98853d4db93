// Results of a mission: what is paid, which progress counter moves, which dialog follows.
#include "core/game_controller.hpp"
#include "core/load_scene.hpp"
#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "platform/engine/scenes.hpp"

// pay_win lets a mission through once: after it the outcome is over, so a second call, or one
// after a loss, shows no text, raises no event and starts no dialog.
void GameController::levelCompleted() {
  if (!pay_win()) return;
  show(Game_Elements.levelCompleteText);
  LevelCompleteEvent.invoke();
  completeDialogue();
}

// Pays by the row of the mission being played, so it must run before the reset changes the mode. A
// row that is not reward based pays nothing, even with a coinReward set; one that is but has no
// coins only hides the coin display.
void GameController::checkLevelReward() {
  const Level_Data* reward = current_mode().reward_row();
  if (!reward) return;
  if (!reward->isRewardBase) {
    hide(Game_Elements.gameCompleteRewardCoinsObj);
    hide(Game_Elements.doubleRewardBtn);
    return;
  }
  if (reward->coinReward > 0) {
    if (stv::Text* text = Game_Elements.levelCompleteReward.get())
      text->text = std::to_string(reward->coinReward);
    SaveData::Instance().add_coins(reward->coinReward, {"GameController.checkLevelReward"});
  } else {
    hide(Game_Elements.gameCompleteRewardCoinsObj);
  }
}

// Reports any loss, the timer's included. It does nothing when the mission was won or its loss was
// already reported.
void GameController::waterfail() {
  if (!report(Activation::Lost)) return;
  show(Game_Elements.levelFailedText);
  LevelFailedEvent.invoke();
  failedDialogue();
}

void GameController::failedDialogue() {
  // A loss through waterfail has already stopped the timer; this covers a direct call.
  stop_level_timer();
  start_routine(failed_dialogue_routine());
}

stv::Routine GameController::failed_dialogue_routine() {
  co_await stv::seconds(3);
  // The world keeps moving during the three seconds of the failure text and stops only as the
  // panel opens. restart sets the time scale back to 1.
  engine().set_time_scale(0.0f);
  hide(Game_Elements.levelFailedText);
  show(Game_Elements.LevelFailed);
}

void GameController::completeDialogue() {
  start_routine(complete_dialogue_routine());
}

// The mission still counts as in play during the wait, as only ResetLevel returns the controller
// to free roam.
stv::Routine GameController::complete_dialogue_routine() {
  co_await stv::seconds(3);
  hide(Game_Elements.levelCompleteText);
  show(Game_Elements.LevelComplete);
  ResetLevel();
}

// With 10 playable levels, CurrentLevel 3 moves on to 4, provided Level() is below 10. At 9 the
// test 9 < 9 fails and a random level is drawn instead.
void GameController::NextBtn() {
  click_sound();
  give_up();
  SaveData& save = SaveData::Instance();
  if (save.CurrentLevel < playableLevels - 1 && save.Level() < playableLevels) {
    ++save.CurrentLevel;
  } else {
    save.CurrentLevel = engine().random().range(0, playableLevels - 1);
  }
  load_through_loading_screen(engine().scenes().active_scene_name());
}

// CurrentLevel is left alone, so the scene loads again with the same level.
void GameController::restart() {
  click_sound();
  give_up();
  engine().set_time_scale(1.0f);
  load_through_loading_screen(engine().scenes().active_scene_name());
}

void GameController::mainMenu() {
  click_sound();
  give_up();
  load_through_loading_screen(scene_name(MainMenu));
}

// Loads nothing itself: it leaves the scene's name in LoadScene and then opens the loading screen,
// in that order so that the name is in place when the screen appears.
void GameController::load_through_loading_screen(std::string_view scene) {
  LoadScene::SceneName() = std::string(scene);
  show(Game_Elements.LoadingScreen);
}

// Nothing is paid here; the coins come with the callback. Without an advert handler the press has
// no effect.
void GameController::doubleRewardBtn() {
  if (AdsPackageHandler* h = HANDLER.get())
    h->Show_RAD(stv::weak_callback(*this, &GameController::doubleTheReward));
}

void GameController::doubleTheReward() {
  // The tripled figure is worked out, not written back: the row pays its own reward next time.
  const Level_Data* level = row(levels, SaveData::Instance().CurrentLevel, "levels", "the doubled reward");
  if (!level) return;
  const int tripled = level->coinReward * 3;
  if (stv::Text* text = Game_Elements.levelCompleteReward.get()) text->text = std::to_string(tripled);
  SaveData::Instance().add_coins(tripled / 2, {"GameController.doubleTheReward", PayCause::Advert});
  hide(Game_Elements.doubleRewardBtn);
  hide(Game_Elements.LevelComplete);
}

void GameController::doubleRewardPark() {
  if (AdsPackageHandler* h = HANDLER.get())
    h->Show_RAD(stv::weak_callback(*this, &GameController::doubleTheRewardPark));
}

// Pays the amount set by the scene, not a level's row, then closes the panel the same way as its
// continue button.
void GameController::doubleTheRewardPark() {
  SaveData::Instance().add_coins(parking_double_reward,
                                 {"GameController.doubleTheRewardPark", PayCause::Advert});
  close_completion_panel();
}

void GameController::close_completion_panel() {
  hide(ParkComple);
  show(Game_Elements.doubleRewardBtn);
}
