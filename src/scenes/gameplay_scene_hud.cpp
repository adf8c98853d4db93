// The Gameplay HUD. Objects are named after the controller's fields that hold them; a button bound to
// one operation is named after it, followed by "Btn".
#include "camera/readouts.hpp"
#include "core/load_scene.hpp"
#include "core/play_mode.hpp"
#include "menus/cash_update.hpp"
#include "missions/score_manager.hpp"
#include "platform/ui/image.hpp"
#include "scenes/caption_text.hpp"
#include "scenes/gameplay_scene_parts.hpp"

namespace {

// Builds one mission offer, hidden until it is needed. accept and decline are operation names of
// the controller and also give the buttons their object names: "AcceptMissionRace" is bound as it
// stands and its button is called "AcceptMissionRaceBtn". They are plain strings, so the compiler
// cannot catch a misspelt one.
stv::SceneObject& offer_panel(GameplayBuild& b, stv::SceneObject& canvas, const char* name, PlayMode mode,
                              const char* accept, const char* decline) {
  // The numeric value of mode is the index, so the content's missions must stay in the order of
  // PlayMode.
  const MissionTexts& texts = b.content.captions.missions[static_cast<size_t>(mode)];
  stv::SceneObject& panel = b.object(name, &canvas, false);
  b.text("Title", panel, texts.title);
  b.text("OfferText", panel, texts.offer);
  b.text("Timer", panel, "5");  // the start point's countdown
  b.button(std::string(accept) + "Btn", panel, {accept});
  b.button(std::string(decline) + "Btn", panel, {decline});
  return panel;
}

// Retry and main menu, as both result dialogs and the pause menu offer them.
void ways_out(GameplayBuild& b, stv::SceneObject& dialog) {
  // Three dialogs call this, so "restartBtn" and "mainMenuBtn" each exist three times in the
  // scene. A search by name has to start from the dialog that is meant.
  b.button("restartBtn", dialog, {"restart"});
  b.button("mainMenuBtn", dialog, {"mainMenu"});
}

// The drift scorer and its texts; it runs only while the player drives (the entry enables it).
void build_drift_scorer(GameplayBuild& b, stv::SceneObject& driving) {
  // The scorer sits on a root object of its own while its texts sit under the driving screen, so
  // hiding that screen does not deactivate the scorer.
  auto& scorer = b.object("ScoreManager").add_component<ScoreManager>();
  const ScenesContent::Gameplay& tuning = b.content.scenes.gameplay;
  scorer.DriftAngleOffset = tuning.DriftAngleOffset;
  scorer.DriftSpeed = tuning.DriftSpeed;
  scorer.TimeoutThreshold = tuning.TimeoutThreshold;
  stv::SceneObject& bg = b.object("ScoreBG", &driving, false);
  scorer.ScoreBG = bg;
  scorer.ScoreText = b.text("ScoreText", bg);
  scorer.ScoreMultiplierText = b.text("ScoreMultiplierText", bg);
  scorer.TotalScoreText = b.text("TotalScoreText", driving, "0");
  scorer.cash = b.object("cash", &driving).add_component<stv::UiParticles>();
  // Only the component is switched off and its object stays active, so starting the scorer means
  // enabling the component, not activating the object.
  scorer.set_enabled(false);
  b.gc.Manager = scorer;
}

// Fills in the controller's driving fields. Objects under Hud belong to its CanvasGroup and fade
// together; those put directly under RccCanvas, such as the speedometer and the drift panels, do
// not fade with them. RccCanvas, Hud and nos must be set here before build_drive_controls runs, as
// it dereferences all three.
void build_driving_hud(GameplayBuild& b, stv::SceneObject& canvas) {
  GameController& gc = b.gc;
  stv::SceneObject& driving = b.object("RccCanvas", &canvas, false);
  gc.RccCanvas = driving;
  stv::SceneObject& hud = b.object("Hud", &driving);
  gc.Hud = hud.add_component<stv::CanvasGroup>();
  // The controller's own array decides how many control sets there are; they are named controls0,
  // controls1 and so on.
  for (size_t i = 0; i < gc.controls.size(); ++i)
    gc.controls[i] = b.object("controls" + std::to_string(i), &hud);
  // This button and JumpPurBtn below both call CarJump, so the bindings do not tell a jump from a
  // request for more jumps.
  gc.JumpBtn = b.button("JumpBtn", hud, {"CarJump"});
  gc.JUMPValue = b.text("JUMPValue", hud);
  // With no jumps left it stands in for the jump button and offers more.
  gc.JumpPurBtn = b.button("JumpPurBtn", hud, {"CarJump"}).object();
  // b.button has no parameter for a hidden start, so the button is made active and switched off
  // afterwards. The texts that start hidden in this file are handled the same way.
  gc.JumpPurBtn->set_active(false);
  // Made without an operation: build_drive_controls adds the DriveButton to this object and binds
  // the click to it.
  gc.nos = b.object("nos", &hud).add_component<stv::Button>();  // the NOS driving button
  gc.NOSValue = b.text("NOSValue", hud);
  gc.NosPurchaseBtn = b.object("NosPurchaseBtn", &hud, false);
  gc.RESET = b.button("RESET", hud, {"CarPosReset"});
  b.button("ExitCarBtn", hud, {"ExitCar"});

  stv::SceneObject& air = b.object("AirTimeTxtOBj", &driving, false);
  gc.AirTimeTxtOBj = air;
  gc.AirTimeTxt = b.text("AirTimeTxt", air);
  stv::SceneObject& drift = b.object("DriftObj", &driving, false);
  gc.DriftObj = drift;
  gc.DriftScore = b.text("DriftScore", drift, "0");
  build_drift_scorer(b, driving);
  stv::SceneObject& target = b.object("TargetDriftObj", &driving, false);
  gc.TargetDriftObj = target;
  gc.DriftTargettext = b.text("DriftTargettext", target);
  stv::Text& speed = b.text("Speedometer", driving, "0 km/h");
  // The speedometer sits on the object of the very text it writes to, so the two are shown and
  // hidden together.
  speed.object().add_component<Speedometer>().text = speed;
  gc.CarSpeedExit = b.text("CarSpeedExit", driving, "Slow down to get out").object();
  gc.CarSpeedExit->set_active(false);

  // Both speed panels start hidden with empty texts, so their texts have to be filled in by the
  // time a panel is shown.
  stv::SceneObject& fast = b.object("CaptureSpeedPanel", &driving, false);
  gc.CaptureSpeedPanel = fast;
  gc.CapturedSpeed = b.text("CapturedSpeed", fast);
  gc.RequireSpeed = b.text("RequireSpeed", fast);
  stv::SceneObject& slow = b.object("SlowSpeedBar", &driving, false);
  gc.SlowSpeedBar = slow;
  gc.CapSlowSpeed = b.text("CapSlowSpeed", slow);
  gc.Req = b.text("Req", slow);
  gc.ScreenShotFlash = b.object("ScreenShotFlash", &driving, false);
  gc.CoinAnimatnTxt = b.text("CoinAnimatnTxt", driving).object();
  gc.CoinAnimatnTxt->set_active(false);
  gc.Cashparticle = b.object("Cashparticle", &driving).add_component<stv::UiParticles>();
}

// Adds the title and the message to the failure dialog. The message starts with the free-roam
// text, and Capture is called on it when a level fails. build_gameplay_guidance later looks this
// component up to add the jump levels, and skips that step if it finds none, so it has to run
// after this.
void build_failure_dialogue(GameplayBuild& b, stv::SceneObject& failed) {
  const CaptionsContent& captions = b.content.captions;
  b.text("Title", failed, captions.failed);
  auto& message = b.object("FailMessage", &failed).add_component<FailureMessage>();
  message.text = b.text("MessageText", message.object(), captions.failedFreeRoam);
  // Keeps the order of the content's missions, the same order that offer_panel indexes by
  // PlayMode.
  for (const MissionTexts& m : captions.missions) message.by_mode.push_back(m.failed);
  message.free_roam = captions.failedFreeRoam;
  b.gc.LevelFailedEvent.add_persistent(message, "Capture");
}

// Builds the completed, failed and parking panels, all hidden. The two short banner texts are
// children of the canvas, not of the panels, so each can be shown while its panel is still hidden.
void build_results(GameplayBuild& b, stv::SceneObject& canvas) {
  const CaptionsContent& captions = b.content.captions;
  Game_Dialogues& d = b.gc.Game_Elements;
  d.levelCompleteText = b.text("levelCompleteText", canvas, "Level Complete!").object();
  d.levelCompleteText->set_active(false);
  stv::SceneObject& complete = b.object("LevelComplete", &canvas, false);
  d.LevelComplete = complete;
  b.text("Title", complete, captions.completed);
  stv::SceneObject& coins = b.object("gameCompleteRewardCoinsObj", &complete);
  d.gameCompleteRewardCoinsObj = coins;
  d.levelCompleteReward = b.text("levelCompleteReward", coins, "0");
  // No result pays gems: their line stays hidden rather than showing a 0.
  stv::SceneObject& gems = b.object("gameCompleteRewardGemsObj", &complete, false);
  d.gameCompleteRewardGemsObj = gems;
  d.levelCompleteGem = b.text("levelCompleteGem", gems, "0");
  // The operation itself is called doubleRewardBtn, so the object takes that name without a second
  // "Btn". The operation NextBtn on the next line does get the suffix, which gives "NextBtnBtn".
  d.doubleRewardBtn = b.button("doubleRewardBtn", complete, {"doubleRewardBtn"}).object();
  b.button("NextBtnBtn", complete, {"NextBtn"});
  ways_out(b, complete);

  d.levelFailedText = b.text("levelFailedText", canvas, "Level Failed!").object();
  d.levelFailedText->set_active(false);
  stv::SceneObject& failed = b.object("LevelFailed", &canvas, false);
  d.LevelFailed = failed;
  ways_out(b, failed);
  build_failure_dialogue(b, failed);

  stv::SceneObject& park = b.object("ParkComple", &canvas, false);
  b.gc.ParkComple = park;
  b.text("Title", park, captions.missionCompleted);
  // Whatever the finish paid, just before the panel shows.
  auto& earnings = b.object("RecentEarnings").add_component<RecentEarnings>();
  stv::Text& earned = b.text("Earned", park);
  auto& says = earned.object().add_component<EarnedText>();
  says.text = earned;
  // The source is on an active root object and this reader is inside the hidden panel, so earnings
  // can be followed before the panel is shown.
  says.earnings = earnings;
  // The caption is split round its first '#', where the amount goes. "You earned # coins" has it
  // at 11, which gives "You earned " before and " coins" after. Without a '#', find would return
  // npos, npos + 1 would wrap to 0, and both halves would hold the whole caption.
  const size_t at = captions.earned.find('#');  // the loader checked there is one
  says.before = captions.earned.substr(0, at);
  says.after = captions.earned.substr(at + 1);
  stv::Button& twice = b.button("doubleRewardParkBtn", park, {"doubleRewardPark"});
  b.text("Caption", twice.object(), with_amount(captions.doubleOffer, b.content.world.parkingDoubleReward));
  // The way on without an advert.
  b.button("ParkCompleCloseBtn", park, {"close_completion_panel"});

  // The dialogs bring the medium banner with them.
  b.gc.LevelCompleteEvent.add_persistent(b.gc, "sHOWMED");
  // This is the failure event's second listener here; build_failure_dialogue has already added
  // Capture.
  b.gc.LevelFailedEvent.add_persistent(b.gc, "sHOWMED");
}

// The pause button sits on the canvas itself, so it does not depend on the driving screen being
// shown. Each button's operations run in the order listed: pausing comes before Load, and Save
// before resume.
void build_pause_menu(GameplayBuild& b, stv::SceneObject& canvas) {
  GameController& gc = b.gc;
  b.button("gamePauseBtn", canvas, {"gamePause", "Load", "sHOWMED"});
  stv::SceneObject& menu = b.object("PauseMenu", &canvas, false);
  gc.Game_Elements.PauseMenu = menu;
  b.button("resumeBtn", menu, {"Save", "resume", "HIDEMED"});
  ways_out(b, menu);

  gc.volumeSlider = b.object("volumeSlider", &menu).add_component<stv::Slider>();
  // Set without notice, and before the listener is attached, so building the menu never calls
  // ChangeVolume.
  gc.volumeSlider->set_value_without_notify(1.0f);
  gc.volumeSlider->on_value_changed.add_persistent(gc, "ChangeVolume");
  for (int id = 0; id < 3; ++id) {
    auto& choice = b.object("control_ChangeBtn" + std::to_string(id), &menu).add_component<stv::Button>();
    // The id is bound as the argument, so control_ChangeBtn2 calls control_Change with 2.
    choice.on_click.add_persistent(gc, "control_Change", id);
  }
  gc.BehaviourScrollbar = b.object("BehaviourScrollbar", &menu).add_component<stv::Scrollbar>();
  gc.BehaviourScrollbar->on_value_changed.add_persistent(gc, "SetBehaviorType");
  // The desktop player lists its keys here.
  b.text("KeysHelp", menu);
}

// The loader component sits on the hidden screen itself and so shares its active state. The bar
// and the text both start at zero, ready for the first showing.
void build_loading_screen(GameplayBuild& b, stv::SceneObject& canvas) {
  stv::SceneObject& screen = b.object("LoadingScreen", &canvas, false);
  b.gc.Game_Elements.LoadingScreen = screen;
  auto& loading = screen.add_component<LoadScene>();
  loading.waitTime = b.content.scenes.waitTime;
  loading.FillImage = b.object("FillImage", &screen).add_component<stv::Image>();
  loading.FillImage->set_fill_amount(0);
  loading.ProgressText = b.text("ProgressText", screen, "0%");
}

}  // namespace

// Builds the whole HUD under one canvas. Other builders lean on the result: the levels put the
// race notice under RccCanvas, and the phone finds this canvas as the parent of TpsCanvas, so both
// must run later.
void build_gameplay_hud(GameplayBuild& b) {
  GameController& gc = b.gc;
  Game_Dialogues& d = gc.Game_Elements;
  stv::SceneObject& canvas = b.object("Canvas");
  gc.TpsCanvas = b.object("TpsCanvas", &canvas);
  // The balance and the map show on foot and at the wheel, under every panel; the map's markers come
  // with the world.
  stv::Text& coins = b.text("CoinBalance", canvas, "0");
  auto& coin_display = coins.object().add_component<CashUpdate>();
  coin_display.CashText = coins;
  coin_display.cash = true;
  // build_gameplay_guidance finds this object by its name and uses it without a null check, so the
  // name must not change.
  b.object("Minimap", &canvas);
  build_driving_hud(b, canvas);
  build_drive_controls(b);

  // Each offer panel has a child called "Timer" too, so this one is best reached through the
  // controller's field.
  stv::SceneObject& timer = b.object("Timer", &canvas, false);
  d.Timer = timer;
  d.Timer_txt = b.text("Timer_txt", timer, "00:00");
  gc.StartTimer = b.text("StartTimer", canvas, "Get ready").object();
  gc.StartTimer->set_active(false);

  // Jump missions take their offer from the FreeRoam entry of the captions, as they have no mode
  // of their own here.
  stv::SceneObject& jump =
      offer_panel(b, canvas, "objectivePanel", PlayMode::FreeRoam, "AcceptMissionJump", "DeclineMissionJump");
  d.objectivePanel = jump;
  // Only the jump offer gets this extra text; the other three keep to what offer_panel makes.
  d.objectiveText = b.text("objectiveText", jump);
  d.objectivePanel_MegaRamp = offer_panel(b, canvas, "objectivePanel_MegaRamp", PlayMode::MegaRamp,
                                          "AcceptMissionMegaRamp", "DeclineMissionMegaRamp");
  d.objectivePanelRace =
      offer_panel(b, canvas, "objectivePanelRace", PlayMode::Race, "AcceptMissionRace", "DeclineMissionRACE");
  d.objectivePanel_Woodramp = offer_panel(b, canvas, "objectivePanel_Woodramp", PlayMode::WoodenRamp,
                                          "AcceptMissionWoodRamp", "DeclineMissionWoodRamp");

  build_results(b, canvas);
  build_pause_menu(b, canvas);
  build_loading_screen(b, canvas);
}
