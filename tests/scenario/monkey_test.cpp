#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_prefs.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_types.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/prefs/pref_journal.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/ui_types.hpp"
#include "scenario/executor.hpp"
#include "scenario/monkey.hpp"
#include "scenario/monkey_driver.hpp"
#include "scenario/script_parser.hpp"
#include "scenario/temp_folder.hpp"
#include "scenes/content_loader.hpp"

namespace {

// One fault at a time, planted in a small shop that the monkey plays.
enum class Fault {
  None,
  NanPosition,
  PanelNeverCloses,
  DoublePayout,
  PayoutWithoutReason,
  NegativeBalance,
  PaysUnderThePanel
};
Fault planted = Fault::None;

// Canvas/{RewardBtn, UnlockBtn, KickBtn, PauseBtn, Panel/ResumeBtn (inactive)}, Crate (a body without
// gravity).
struct Shop : stv::Component {
  stv::Ref<stv::SceneObject> panel, crate, marker;

  static int coins() { return prefs().get_int(SaveKeys::coins.name); }
  // Past the journal, as no payout may.
  static void set_coins(int v) { prefs().set_int(SaveKeys::coins.name, v); }
  static void pay(int amount) { SaveData::Instance().add_coins(amount, {"Shop.Claim"}); }

  void Claim() {
    if (planted == Fault::PayoutWithoutReason)
      set_coins(coins() + 100);
    else
      pay(100);
    // Only a tap no finger can make reaches the reward button while the modal panel covers it.
    if (planted == Fault::PaysUnderThePanel && panel && panel->active_self()) invoke("PayAgain", 0.02);
    if (planted == Fault::DoublePayout) invoke("PayAgain", 0.02);
  }
  void PayAgain() { pay(100); }
  void Buy() {
    if (planted == Fault::NegativeBalance)
      set_coins(coins() - 50);
    else if (coins() >= 50)
      SaveData::Instance().add_coins(-50, {"Shop.Buy"});
  }
  // The physics refuses a non-finite velocity; game code can still move a plain object anywhere.
  void Kick() {
    if (crate) crate->get_component<stv::RigidBody>()->set_velocity({0, 3, 0});
    if (marker && planted == Fault::NanPosition)
      marker->transform().set_position({0, std::numeric_limits<float>::quiet_NaN(), 0});
  }
  void Pause() {
    engine().set_time_scale(0);
    if (panel) panel->set_active(true);
  }
  void Resume() {
    if (planted == Fault::PanelNeverCloses) return;
    engine().set_time_scale(1);
    if (panel) panel->set_active(false);
  }

  static void describe(stv::TypeBuilder<Shop>& t) {
    t.op("Claim", &Shop::Claim)
        .op("PayAgain", &Shop::PayAgain)
        .op("Buy", &Shop::Buy)
        .op("Kick", &Shop::Kick)
        .op("Pause", &Shop::Pause)
        .op("Resume", &Shop::Resume);
  }
};

// The buttons in a row; the pause panel is modal and covers the whole screen.
void build_shop(stv::Engine& e) {
  auto& shop = e.create_object("Shop").add_component<Shop>();
  auto& canvas = e.create_object("Canvas");
  canvas.add_component<stv::Canvas>();
  float x = -600;
  auto button = [&](stv::SceneObject& parent, const char* name, const char* op) {
    auto& o = e.create_object(name, &parent);
    o.add_component<stv::RectLayout>().position = {x += 200, 0};
    o.add_component<stv::Button>().on_click.add_persistent(stv::Ref<stv::Component>(shop), op);
  };
  button(canvas, "RewardBtn", "Claim");
  button(canvas, "UnlockBtn", "Buy");
  button(canvas, "KickBtn", "Kick");
  button(canvas, "PauseBtn", "Pause");
  auto& panel = e.create_object("Panel", &canvas);
  auto& cover = panel.add_component<stv::RectLayout>();
  cover.fill_parent = true;
  cover.modal = true;
  button(panel, "ResumeBtn", "Resume");
  panel.set_active(false);
  shop.panel = panel;
  auto& crate = e.create_object("Crate");
  crate.add_component<stv::BoxCollider>();
  crate.add_component<stv::RigidBody>().set_use_gravity(false);
  shop.crate = crate;
  shop.marker = e.create_object("Marker");
}

void shop_scenes(stv::Engine& engine, const GameContent&) {
  engine.scenes().register_scene({"Splash", 0, build_shop});
}

class Monkey : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    stv::register_ui_types();
    stv::register_physics_types();
    stv::registry().add<Shop>("Shop");
  }
  void TearDown() override { planted = Fault::None; }

  scenario::MonkeyResult play(uint32_t seed, long frames) {
    scenario::MonkeyOptions o;
    o.seed = seed;
    o.frames = frames;
    o.scenes = shop_scenes;
    return scenario::run_monkey(content, o);
  }

  GameContent content;
};

TEST_F(Monkey, PlaysTheShopCleanOverSeveralSeeds) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const scenario::MonkeyResult r = play(seed, 20 * 60 * 60);
    EXPECT_FALSE(r.failure) << "seed " << seed << ": " << r.failure->message << "\n" << r.script;
    EXPECT_GE(r.frames, 20 * 60 * 60);
    EXPECT_GT(r.actions, 100);
    // The clock moves: a day or a week on, a day back.
    EXPECT_NE(r.script.find("clock advance 1d\n"), std::string::npos) << "seed " << seed;
    EXPECT_NE(r.script.find("clock set \""), std::string::npos) << "seed " << seed;
  }
}

struct Planted {
  const char* name;
  Fault fault;
  const char* invariant;
};

void PrintTo(const Planted& p, std::ostream* os) {
  *os << p.name;
}

class PlantedFault : public Monkey, public testing::WithParamInterface<Planted> {};

// The monkey finds the fault within its budget, and both the run and its shrunk form replay to it.
TEST_P(PlantedFault, IsFoundAndReplays) {
  planted = GetParam().fault;
  const scenario::MonkeyResult r = play(7, 5 * 60 * 60);
  ASSERT_TRUE(r.failure) << "not found in " << r.frames << " frames";
  EXPECT_EQ(r.failure->kind, GetParam().invariant) << r.failure->message;
  EXPECT_FALSE(r.last_actions.empty());

  for (const std::string* script : {&r.script, &r.shrunk}) {
    const std::optional<scenario::MonkeyFailure> again =
        scenario::replay_monkey_script(*script, content, shop_scenes);
    ASSERT_TRUE(again) << *script;
    EXPECT_EQ(again->kind, r.failure->kind) << again->message;
  }
  EXPECT_LE(r.shrunk.size(), r.script.size());
}

INSTANTIATE_TEST_SUITE_P(Monkey, PlantedFault,
                         testing::Values(Planted{"NanPosition", Fault::NanPosition, "finite"},
                                         Planted{"PanelNeverCloses", Fault::PanelNeverCloses, "stuck"},
                                         Planted{"DoublePayout", Fault::DoublePayout, "payout"},
                                         Planted{"PayoutWithoutReason", Fault::PayoutWithoutReason, "payout"},
                                         Planted{"NegativeBalance", Fault::NegativeBalance, "balance"}),
                         [](const testing::TestParamInfo<Planted>& i) { return i.param.name; });

// The monkey taps only what a finger could reach: nothing under the modal panel.
TEST_F(Monkey, TapsOnlyWhatAFingerCanReach) {
  planted = Fault::PaysUnderThePanel;
  for (uint32_t seed : {1u, 2u, 3u, 7u}) {
    const scenario::MonkeyResult r = play(seed, 10 * 60 * 60);
    EXPECT_FALSE(r.failure) << "seed " << seed << ": " << r.failure->message << "\n" << r.shrunk;
    EXPECT_NE(r.script.find("# ResumeBtn"), std::string::npos) << "the panel was opened and closed";
  }
}

TEST_F(Monkey, ASoftLockReportShowsWhatHoldsTheGame) {
  planted = Fault::PanelNeverCloses;
  const scenario::MonkeyResult r = play(7, 5 * 60 * 60);
  ASSERT_TRUE(r.failure);
  EXPECT_NE(r.failure->dump.find("time scale 0"), std::string::npos) << r.failure->dump;
  EXPECT_NE(r.failure->dump.find("Canvas/Panel/ResumeBtn"), std::string::npos) << r.failure->dump;
  std::ostringstream report;
  scenario::write_monkey_report(r, {}, report);
  EXPECT_NE(report.str().find("stuck invariant broken"), std::string::npos) << report.str();
}

// In the real game the monkey runs errands: into a vehicle, to a start point it knows from content, the
// offer taken, the level played to its finish; the report counts the kinds started and won.
TEST(MonkeyErrands, ReachAndWinAMissionAndTheReportSaysSo) {
  const GameContent game = load_game_content(std::filesystem::path(STV_SOURCE_DIR) / "content");
  scenario::MonkeyOptions o;
  o.seed = 4;
  o.scene = "Gameplay";
  o.frames = 3 * 60 * 60;
  o.shrink = false;
  const scenario::MonkeyResult r = scenario::run_monkey(game, o);
  ASSERT_FALSE(r.failure) << r.failure->message;
  const size_t jump = static_cast<size_t>(scenario::MissionKind::Jump);
  EXPECT_GE(r.missions.started[jump], 1);
  EXPECT_GE(r.missions.won[jump], 1);
  EXPECT_NE(r.script.find("# AcceptMissionJumpBtn"), std::string::npos);
  std::ostringstream report;
  scenario::write_monkey_report(r, o, report);
  EXPECT_NE(report.str().find("missions started/won: jump " + std::to_string(r.missions.started[jump]) + "/" +
                              std::to_string(r.missions.won[jump]) + ", mega ramp "),
            std::string::npos)
      << report.str();
}

// The mega ramp's finish judges the drift score against the level's target: the monkey's driver alone, from
// the offer taken at the start point, drifts to the target the HUD shows and jumps the ramp into the finish,
// on each of the four levels (the mission draws its level at random: seeds until each has come up).
class DriverGame {
 public:
  explicit DriverGame(const GameContent& content)
      : session_(content, folder_.path(), {}), executor_(session_, out_, false) {}

  void run(const std::string& text) {
    scenario::ParseResult parsed = scenario::parse_script(text, "driver");
    ASSERT_FALSE(parsed.error) << text;
    for (const scenario::Line& line : parsed.script.lines) executor_.run(line);
  }
  stv::Engine& engine() { return session_.engine(); }
  bool shown(const char* name) {
    const stv::SceneObject* o = engine().find(name);
    return o && o->active_in_hierarchy();
  }

 private:
  scenario::TempFolder folder_;
  session::GameSession session_;
  std::ostringstream out_;
  scenario::Executor executor_;
};

TEST(MonkeyErrands, WinsEveryMegaRampLevelByDriftingToItsTarget) {
  const GameContent game = load_game_content(std::filesystem::path(STV_SOURCE_DIR) / "content");
  const size_t mega = static_cast<size_t>(scenario::MissionKind::MegaRamp);
  std::map<int, bool> won;  // by level
  for (uint32_t seed = 1; seed <= 16 && won.size() < game.levels.MegaRams_Levels.size(); ++seed) {
    DriverGame d(game);
    d.run("seed " + std::to_string(seed));
    d.run("load Gameplay");
    // The jump offer of the start declined, and into the vehicle; the walk there and the drive to the start
    // point are other errands, so the character is placed at the door and the start volume's entry is
    // delivered directly.
    for (const char* line :
         {"watch invariants", "wait 2s", "tap DeclineMissionJumpBtn", "teleport CharPlayer -6.5 0 6",
          "wait 0.2s", "tap EnterBtn", "wait-until GameController.inCar == true max 10s",
          "wait-until inactive AdsBrain/Loading max 1s", "enter Level_Play_MegaRamp0 @player",
          "tap AcceptMissionMegaRampBtn"})
      d.run(line);
    int level = -1;
    for (size_t i = 0; i < game.levels.MegaRams_Levels.size(); ++i)
      if (d.shown(("MegaRams_Levels" + std::to_string(i)).c_str())) level = static_cast<int>(i);
    ASSERT_GE(level, 0) << "seed " << seed << ": no mega-ramp level shows";
    if (won.count(level)) continue;
    scenario::MonkeyDriver driver(game);
    std::mt19937 random(seed);
    // The level's own time limit decides it otherwise: two and a half minutes at most.
    for (int step = 0; step < 1000 && !d.shown("LevelComplete") && !d.shown("LevelFailed"); ++step) {
      std::vector<std::string> lines = driver.next(d.engine(), random);
      if (lines.empty()) lines = {"wait 0.30s"};
      for (const std::string& l : lines) d.run(l);
      driver.observe(d.engine());
    }
    won[level] = driver.tally().won[mega] == 1;
    EXPECT_TRUE(won[level]) << "level " << level << " (seed " << seed << ") not won";
    EXPECT_EQ(driver.tally().started[mega], 1);
  }
  EXPECT_EQ(won.size(), game.levels.MegaRams_Levels.size());
}

// Over half an hour of random play the journal accounts for every change of a balance: each stored
// balance's rows chain from a fresh save's nothing to the balance stored at the end, and each row names
// what made it. Fuel is a tank of each vehicle, filled from wherever it stood, so its rows chain per fill
// only.
TEST(MonkeyJournal, RowsMatchTheBalanceChangesOverHalfAnHourOfPlay) {
  const GameContent game = load_game_content(std::filesystem::path(STV_SOURCE_DIR) / "content");
  scenario::MonkeyOptions o;
  o.seed = 3;
  o.frames = 30 * 60 * 60;
  o.shrink = false;
  const scenario::MonkeyResult r = scenario::run_monkey(game, o);
  ASSERT_FALSE(r.failure) << r.failure->message;
  ASSERT_GE(r.frames, o.frames);
  ASSERT_LT(r.journal.size(), stv::kJournalRows) << "the first rows are gone: the chains cannot start at 0";
  std::map<std::string, double> balance;
  std::map<std::string, int> rows_of;
  for (const stv::JournalRow& row : r.journal) {
    SCOPED_TRACE(stv::describe(row));
    EXPECT_NE(row.change, 0);
    if (row.key != "fuel") {
      EXPECT_EQ(balance[row.key] + row.change, row.balance);
    }
    EXPECT_GE(row.balance, 0);
    EXPECT_NE(row.source.find('.'), std::string::npos);
    // An advert's reward names the advert, or none where it was granted without one.
    EXPECT_TRUE(row.cause == "tap" || row.cause == "play" || row.cause == "advert");
    balance[row.key] = row.balance;
    ++rows_of[row.key];
  }
  for (const char* key : {"coins", "gems", "NOS", "JumpCar", "SpinAvail"}) {
    SCOPED_TRACE(key);
    const auto stored =
        std::find_if(r.stored.begin(), r.stored.end(), [&](const auto& e) { return e.key == key; });
    EXPECT_EQ(balance[key], stored == r.stored.end() ? 0 : stored->int_value);
  }
  EXPECT_GT(rows_of["coins"], 5);
  EXPECT_GT(rows_of["NOS"], 0);
}

// The parking ring can show and fill between two of the driver's looks (a long wait of the other hands):
// the tally still counts the spot started as well as won.
TEST(MonkeyErrands, AParkingSpotFilledBetweenTwoLooksCountsAsStartedAndWon) {
  const GameContent game = load_game_content(std::filesystem::path(STV_SOURCE_DIR) / "content");
  const size_t parking = static_cast<size_t>(scenario::MissionKind::Parking);
  DriverGame d(game);
  scenario::MonkeyDriver driver(game);
  for (const char* line :
       {"seed 1", "load Gameplay", "watch invariants", "wait 2s", "tap DeclineMissionJumpBtn",
        "teleport CharPlayer -6.5 0 6", "wait 0.2s", "tap EnterBtn",
        "wait-until GameController.inCar == true max 10s", "wait-until inactive AdsBrain/Loading max 1s"})
    d.run(line);
  driver.observe(d.engine());
  d.run("drive-to ParkingPoint/ParkingSpot1 within 4");
  d.run("wait-until active ParkComple max 20s");
  driver.observe(d.engine());
  EXPECT_EQ(driver.tally().won[parking], 1);
  EXPECT_EQ(driver.tally().started[parking], 1);
}

// The same seed plays the same game.
TEST_F(Monkey, ASeedPlaysTheSameRun) {
  EXPECT_EQ(play(11, 3 * 60 * 60).script, play(11, 3 * 60 * 60).script);
  EXPECT_NE(play(11, 3 * 60 * 60).script, play(12, 3 * 60 * 60).script);
}

}  // namespace
