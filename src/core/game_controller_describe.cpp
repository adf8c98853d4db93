/*
 * Publishes the controller's plain values and operations by name, so that code holding only a name
 * can read a field, set it or run a method. describe passes the type builder pairs of a text name
 * and a member pointer, and sends the two Scenes settings through scene_field, which turns them
 * into scene names and back. The names are literals kept apart from the members: renaming a member
 * in C++ leaves its outside name as it was until the literal is changed too.
 */
#include "core/game_controller.hpp"

namespace {

// A scene setting of type Scenes, read and set by the scene's name.
void scene_field(stv::TypeBuilder<GameController>& t, std::string name, Scenes GameController::*member) {
  // Both lambdas capture the member pointer by value, because they are kept by the property and
  // run after this function has returned. One helper can thus serve several settings.
  t.property<std::string>(
      std::move(name), [member](const GameController& c) { return std::string(scene_name(c.*member)); },
      [member](GameController& c, std::string v) {
        // A name that scene_from_name does not know leaves the member at its earlier value, so a
        // misspelt scene gives no error here and the default from the class stays in force.
        if (std::optional<Scenes> s = scene_from_name(v)) c.*member = *s;
      });
}

}  // namespace

// Works on the class, not on one controller: it only hands over member pointers, and the object is
// supplied when a field or operation is used. Object references, the level tables and the players
// list are not registered here.
void GameController::describe(stv::TypeBuilder<GameController>& t) {
  scene_field(t, "PreviousScene", &GameController::PreviousScene);
  scene_field(t, "MainMenu", &GameController::MainMenu);
  // Some of these are results rather than settings. GameTimer works out minutes, seconds and time
  // from LevelTime, so a value set in them lasts at most until the next tick that is not paused;
  // to change the clock, set LevelTime. isTimerEnabled is read when the level timer is started, so
  // setting it later neither starts nor stops a countdown, whereas TimerPaused is read on each
  // tick and works at once.
  t.field("playableLevels", &GameController::playableLevels)
      .field("playableDriftLevels", &GameController::playableDriftLevels)
      .field("playableRaceLevels", &GameController::playableRaceLevels)
      .field("playableWOODRAMPLevels", &GameController::playableWOODRAMPLevels)
      .field("minutes", &GameController::minutes)
      .field("seconds", &GameController::seconds)
      .field("time", &GameController::time)
      .field("isTimerEnabled", &GameController::isTimerEnabled)
      .field("TimerPaused", &GameController::TimerPaused)
      .field("LevelTime", &GameController::LevelTime)
      .field("isInAir", &GameController::isInAir)
      .field("isCalculatingAirTime", &GameController::isCalculatingAirTime)
      .field("VehicleUpsideDown", &GameController::VehicleUpsideDown)
      .field("GiveAirTimeCash", &GameController::GiveAirTimeCash)
      .field("inCar", &GameController::inCar)
      .field("airTimeStart", &GameController::airTimeStart)
      .field("minAirTimeThreshold", &GameController::minAirTimeThreshold)
      .field("airTimeDuration", &GameController::airTimeDuration)
      .field("x", &GameController::x);
  // control_Change and the four ActiveLevel operations take an int; the others take no argument.
  // An operation runs the same method the game uses, with its effects: GameTimer called by name
  // takes 1 off LevelTime on top of the timer's own ticks, and GiveReward adds jumps without an
  // advert. SetPlayerPosition and the two speed displays, which take other arguments, are left
  // out, as are the private helpers.
  t.op("ActivePlayer", &GameController::ActivePlayer)
      .op("activeLevelObjective", &GameController::activeLevelObjective)
      .op("GameTimer", &GameController::GameTimer)
      .op("ResetLevel", &GameController::ResetLevel)
      .op("gamePause", &GameController::gamePause)
      .op("pause", &GameController::pause)
      .op("resume", &GameController::resume)
      .op("ChangeVolume", &GameController::ChangeVolume)
      .op("Save", &GameController::Save)
      .op("Load", &GameController::Load)
      .op("control_Change", &GameController::control_Change)
      .op("SetBehaviorType", &GameController::SetBehaviorType)
      .op("TrafficOff", &GameController::TrafficOff)
      .op("sHOWMED", &GameController::sHOWMED)
      .op("HIDEMED", &GameController::HIDEMED)
      .op("CarJumpValue", &GameController::CarJumpValue)
      .op("ChangeNosValue", &GameController::ChangeNosValue)
      .op("EnterCar", &GameController::EnterCar)
      .op("EnterAfterAd", &GameController::EnterAfterAd)
      .op("DeActiveChar", &GameController::DeActiveChar)
      .op("ExitCar", &GameController::ExitCar)
      .op("ExitAfterAd", &GameController::ExitAfterAd)
      .op("ActiveChar", &GameController::ActiveChar)
      .op("OffMesg", &GameController::OffMesg)
      .op("CarPosReset", &GameController::CarPosReset)
      .op("iNTRtRUE", &GameController::iNTRtRUE)
      .op("StartAirTimeCalculation", &GameController::StartAirTimeCalculation)
      .op("UpdateAirTime", &GameController::UpdateAirTime)
      .op("StopAirTimeCalculation", &GameController::StopAirTimeCalculation)
      .op("CarJump", &GameController::CarJump)
      .op("JumpInteractable", &GameController::JumpInteractable)
      .op("GiveReward", &GameController::GiveReward)
      .op("levelCompleted", &GameController::levelCompleted)
      .op("checkLevelReward", &GameController::checkLevelReward)
      .op("waterfail", &GameController::waterfail)
      .op("failedDialogue", &GameController::failedDialogue)
      .op("completeDialogue", &GameController::completeDialogue)
      .op("NextBtn", &GameController::NextBtn)
      .op("restart", &GameController::restart)
      .op("mainMenu", &GameController::mainMenu)
      .op("doubleRewardBtn", &GameController::doubleRewardBtn)
      .op("doubleTheReward", &GameController::doubleTheReward)
      .op("doubleRewardPark", &GameController::doubleRewardPark)
      .op("doubleTheRewardPark", &GameController::doubleTheRewardPark)
      .op("AcceptMissionJump", &GameController::AcceptMissionJump)
      .op("AcceptMissionMegaRamp", &GameController::AcceptMissionMegaRamp)
      .op("AcceptMissionRace", &GameController::AcceptMissionRace)
      .op("AcceptMissionWoodRamp", &GameController::AcceptMissionWoodRamp)
      .op("DeclineMissionJump", &GameController::DeclineMissionJump)
      .op("DeclineMissionMegaRamp", &GameController::DeclineMissionMegaRamp)
      .op("DeclineMissionRACE", &GameController::DeclineMissionRACE)
      .op("DeclineMissionWoodRamp", &GameController::DeclineMissionWoodRamp)
      .op("ActiveLevel", &GameController::ActiveLevel)
      .op("ActiveLevelMegaRam", &GameController::ActiveLevelMegaRam)
      .op("ActiveLevelRace", &GameController::ActiveLevelRace)
      .op("ActiveLevelWoodRam", &GameController::ActiveLevelWoodRam)
      .op("PlayNow", &GameController::PlayNow)
      .op("PlayNowDrift", &GameController::PlayNowDrift)
      .op("PlayNowWoodRamp", &GameController::PlayNowWoodRamp)
      .op("PlayNowRace", &GameController::PlayNowRace)
      .op("RaceCarControleEnable", &GameController::RaceCarControleEnable);
}
