// The hub of the Gameplay scene: level tables, timer, pause and settings, mission offers and their
// results. World triggers, HUD buttons and advert callbacks reach it through `instance`.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ads/ads_package_handler.hpp"
#include "core/game_dialogues.hpp"
#include "core/level_data.hpp"
#include "core/mission_modes.hpp"
#include "core/multicast.hpp"
#include "core/play_mode.hpp"
#include "core/race_level.hpp"
#include "core/scenes.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/event_list.hpp"
#include "platform/engine/single.hpp"
#include "platform/physics/freeze_hold.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/indicator_system.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_particles.hpp"

class VehicleEntry;

class GameController : public stv::Component {
  // One mode per kind of mission; declared first, as the level tables below are theirs.
  JumpMode jump_{*this};
  RaceMode race_{*this};
  MegaRampMode mega_ramp_{*this};
  WoodRampMode wood_ramp_{*this};

 public:
  static inline stv::Single<GameController> instance;

  Scenes PreviousScene = Scenes::LevelSelection;
  Scenes MainMenu = Scenes::MainMenu;
  std::vector<stv::Ref<stv::SceneObject>> players;
  int playableLevels = 0;
  int playableDriftLevels = 0;
  int playableRaceLevels = 0;
  int playableWOODRAMPLevels = 0;
  std::vector<Level_Data>& levels = jump_.table;
  std::vector<Level_Data>& MegaRams_Levels = mega_ramp_.table;
  std::vector<Level_Data>& Race_Levels = race_.table;
  std::vector<Level_Data>& WoodRamp_Levels = wood_ramp_.table;
  Game_Dialogues Game_Elements;
  stv::EventList LevelCompleteEvent;
  stv::EventList LevelFailedEvent;
  stv::EventList LevelStartEvent;
  int minutes = 0;
  int seconds = 0;
  std::string time;
  std::array<stv::Ref<stv::SceneObject>, 3> controls;
  stv::Ref<stv::Slider> volumeSlider;
  bool isTimerEnabled = false;
  bool TimerPaused = false;
  float LevelTime = 0;
  stv::Ref<stv::Scrollbar> BehaviourScrollbar;
  stv::Ref<stv::SceneObject> Env;
  stv::Ref<stv::SceneObject> ScreenShotFlash;
  stv::Ref<stv::SceneObject> CaptureSpeedPanel;
  stv::Ref<stv::SceneObject> CoinAnimatnTxt;
  stv::Ref<stv::Text> CapturedSpeed;
  stv::Ref<stv::Text> RequireSpeed;
  stv::Ref<stv::UiParticles> Cashparticle;
  bool isInAir = false;
  bool isCalculatingAirTime = false;
  bool VehicleUpsideDown = false;
  bool GiveAirTimeCash = false;
  bool inCar = false;
  float airTimeStart = 0;
  float minAirTimeThreshold = 0;
  float airTimeDuration = 0;
  stv::Ref<stv::Text> AirTimeTxt;
  stv::Ref<stv::Text> DriftScore;
  stv::Ref<stv::SceneObject> AirTimeTxtOBj;
  stv::Ref<stv::SceneObject> DriftObj;
  stv::Ref<stv::SceneObject> Rcc_cam;
  stv::Ref<stv::SceneObject> RccCanvas;
  stv::Ref<stv::SceneObject> TpsCam;
  stv::Ref<stv::SceneObject> TpsCanvas;
  stv::Ref<stv::SceneObject> CharPlayer;
  stv::Ref<stv::SceneObject> StartTimer;
  // The drift score component comes with its own feature; until then only its enabled state is ours
  // to switch.
  stv::Ref<stv::Component> Manager;
  stv::Ref<stv::IndicatorSystem> Shyshtem_HUd;
  stv::Ref<stv::SceneObject> Traffic_Holder;
  stv::Ref<stv::SceneObject> Racing_Track;
  stv::Ref<stv::SceneObject> Retry_Cam;
  stv::Ref<stv::SceneObject> TargetDriftObj;
  stv::Ref<stv::SceneObject> TpsForSpawn;
  stv::Ref<stv::SceneObject> TpsSp;
  stv::Ref<stv::SceneObject> CharCam;
  stv::Ref<stv::SceneObject> CarCam;
  stv::Ref<stv::SceneObject> TelePortToJum;
  std::vector<int> DriftTargetScore;
  stv::Ref<stv::Text> DriftTargettext;
  stv::Ref<stv::Text> NOSValue;
  stv::Ref<stv::Text> JUMPValue;
  std::vector<RaceLevel> MyAi;
  stv::Ref<stv::SceneObject> StarterTriggers;
  stv::Ref<stv::SceneObject> Collectable;
  stv::Ref<stv::SceneObject> SpeedCheck;
  stv::Ref<stv::SceneObject> ParkingPoint;
  stv::Ref<stv::SceneObject> StartPoint;
  stv::Ref<stv::SceneObject> NosPurchaseBtn;
  stv::Ref<stv::SceneObject> JumpPurBtn;
  stv::Ref<stv::SceneObject> CarSpeedExit;
  stv::Ref<stv::CanvasGroup> Hud;
  stv::Ref<stv::Button> JumpBtn;
  stv::Ref<stv::Button> nos;
  stv::Ref<stv::Button> RESET;
  stv::Ref<AdsPackageHandler> HANDLER;
  int x = 0;
  stv::Ref<stv::SceneObject> SlowSpeedBar;
  stv::Ref<stv::Text> CapSlowSpeed;
  stv::Ref<stv::Text> Req;
  stv::Ref<stv::SceneObject> ParkComple;
  // Coins the parking completion's double-reward advert pays; the scene sets it from content.
  int parking_double_reward = 800;

  // Raised when a race level is activated, so its finish judges the new race afresh.
  Multicast race_level_activated;
  // Raised when the player gets into or out of a vehicle, after the switch and before its event: the
  // phone calls its vehicles to whoever the player is now. Nobody listens while there is no phone.
  Multicast player_changed;
  // Raised by the decline operations; the Gameplay builder connects each to its kind of start point.
  Multicast jump_declined;
  Multicast mega_ramp_declined;
  Multicast race_declined;
  Multicast wood_ramp_declined;
  // Raised when the outcome of a mission is decided, and when a mission is given up or put away: every
  // finish and hazard drops what it still has pending for it, unless it decided the outcome itself.
  Multicast mission_decided;

  void awake() override;
  void start() override;

  // Level setup, timer, pause and settings.
  void ActivePlayer();
  void SetPlayerPosition(stv::SceneObject& Player, const stv::Transform& Position);
  void activeLevelObjective();
  void GameTimer();
  void ResetLevel();
  // A decided mission cannot run out of time any more.
  void stop_level_timer();
  void gamePause();
  void pause();
  void resume();
  void ChangeVolume();
  void Save();
  void Load();
  void control_Change(int id);
  void SetBehaviorType();
  void TrafficOff();
  void sHOWMED();
  void HIDEMED();
  void CarJumpValue();
  void ChangeNosValue();

  // Getting into and out of vehicles.
  void EnterCar();
  void EnterAfterAd();
  void DeActiveChar();
  void ExitCar();
  void ExitAfterAd();
  void ActiveChar();
  void OffMesg();
  void CarPosReset();
  void iNTRtRUE();

  // Air time, jump boosts and the speed-camera displays.
  void StartAirTimeCalculation();
  void UpdateAirTime();
  void StopAirTimeCalculation();
  void CarJump();
  void JumpInteractable();
  void GiveReward();
  void CaptureSpeedShow(int Value, int ReqSpeed);
  void CaptureSlowSpeedShow(int Value, int ReqSpeed);

  // Results and rewards.
  void levelCompleted();
  void checkLevelReward();
  void waterfail();
  void failedDialogue();
  void completeDialogue();
  void NextBtn();
  void restart();
  void mainMenu();
  void doubleRewardBtn();
  void doubleTheReward();
  void doubleRewardPark();
  void doubleTheRewardPark();
  // The completion panel's continue: the panel closes, nothing is paid.
  void close_completion_panel();

  // Mission offers.
  void AcceptMissionJump();
  void AcceptMissionMegaRamp();
  void AcceptMissionRace();
  void AcceptMissionWoodRamp();
  void DeclineMissionJump();
  void DeclineMissionMegaRamp();
  void DeclineMissionRACE();
  void DeclineMissionWoodRamp();
  void ActiveLevel(int CurrentLevel);
  void ActiveLevelMegaRam(int CurrentLevel);
  void ActiveLevelRace(int CurrentLevel);
  void ActiveLevelWoodRam(int CurrentLevel);
  void PlayNow();
  void PlayNowDrift();
  void PlayNowWoodRamp();
  void PlayNowRace();
  void RaceCarControleEnable();

  // One outcome per mission: whatever comes first decides it. A finish claims the win when the vehicle
  // reaches it, a failure source claims the loss when the failure is certain; a claim after the outcome
  // is decided is refused. Deciding stops the level timer and the start countdown.
  bool claim_win(const stv::Component& by);
  bool claim_loss(const stv::Component& by);
  bool decided_by(const stv::Component& c) const;
  // The win is paid by the mode of the mission being played (its row and its progress), once; false
  // when the outcome was decided otherwise or was paid already.
  bool pay_win();
  // Between an accept and the reset that ends the mission.
  bool mission_in_play() const { return activation_ != Activation::FreeRoam; }
  // The kind of the mission in play (free roam between missions and for the jump missions). Unlike the
  // stored "Mode", which only chooses the grid's table, this is the mission the player accepted.
  PlayMode mission_played() const { return mission_in_play() ? playing_ : PlayMode::FreeRoam; }
  // Whether the start points, pickups and speed cameras belong in the world now: the jump and race
  // missions put them away until they end.
  bool free_roam_world_shown();

  static void describe(stv::TypeBuilder<GameController>& t);

 private:
  friend class MissionMode;
  friend class RaceMode;

  stv::Routine failed_dialogue_routine();
  stv::Routine complete_dialogue_routine();

  enum class Activation { FreeRoam, Running, Won, Lost, Over };
  Activation activation_ = Activation::FreeRoam;
  // The kind of the mission being played; free roam pays and resets by the jump table.
  PlayMode playing_ = PlayMode::FreeRoam;
  stv::Ref<stv::Component> claimant_;
  bool claim(Activation outcome, const stv::Component* by);
  // The claimed outcome (or, undecided, this one) is reported now; false when it is not this one's.
  bool report(Activation outcome);
  void settle();
  // A new mission of this kind begins; one still undecided is given up.
  void begin_activation(PlayMode mode);
  // Whatever is pending for the mission is dropped: restart, main menu, next level, reset, a new accept.
  void give_up();

  // The mode of the mission being played, by whose table the results and the reset go.
  MissionMode& current_mode();
  MissionMode& mode_of(PlayMode mode);
  // The content loader keeps indexes inside their tables; one that is outside anyway gets an error line
  // naming the table, and the step that needed it is skipped.
  bool in_table(int index, size_t size, std::string_view table_name, std::string_view step);
  Level_Data* row(std::vector<Level_Data>& table, int index, std::string_view table_name,
                  std::string_view step);
  // The start countdown's own hold on the vehicle it froze.
  stv::FreezeHold start_hold_{"start countdown"};
  void start_level_timer();
  void click_sound();
  void log_event(std::string_view name);
  void load_through_loading_screen(std::string_view scene);
  // The switch between walking and driving on this object; null with an error line naming `step`.
  VehicleEntry* vehicle_entry(std::string_view step);
};
