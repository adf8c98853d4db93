// What guides the player in the Gameplay scene: the map's markers (start points in free roam, the running
// level's finish during a mission, the player on foot and at the wheel, places beyond the map on its
// edge), the offers' texts, the failure dialog's message for the mission that failed and the finish
// panel's coins.
#include <gtest/gtest.h>

#include "camera/minimap.hpp"
#include "core/game_controller.hpp"
#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "missions/parking_complete.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenes/caption_text.hpp"
#include "scenes/shipped_scene.hpp"

namespace {

struct Map {
  SceneGame game{"Gameplay"};
  Minimap& map = *game.engine.find_object_of_type<Minimap>();

  std::vector<std::string> shown() const {
    std::vector<std::string> names;
    for (const stv::SceneObject* m : map.object().children())
      if (m->active_self()) names.push_back(m->name());
    return names;
  }
  stv::Vec2 anchor(const char* marker) const {
    return map.object().find_child(marker)->get_component<stv::RectLayout>()->anchor;
  }
};

void expect_near(stv::Vec2 a, stv::Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST(Minimap, FreeRoamShowsEveryStartPointWhereItIsAndTheWalkingPlayer) {
  Map m;
  const WorldContent& world = shipped_content().world;
  const size_t starts = world.startPoints.jump.size() + world.startPoints.megaRamp.size() +
                        world.startPoints.race.size() + world.startPoints.woodRamp.size() +
                        world.parkingSpots.size();
  std::vector<std::string> shown = m.shown();
  EXPECT_EQ(shown.size(), starts + 1) << "the starts and the player";
  EXPECT_EQ(
      std::count_if(shown.begin(), shown.end(), [](const std::string& n) { return n.starts_with("Target"); }),
      0);
  // Every start inside the map, at its own place; the race start sits left of the mega ramp's.
  for (const Minimap::Place& p : m.map.starts) {
    SCOPED_TRACE(p.marker->name());
    const stv::Vec2 at = p.marker->get_component<stv::RectLayout>()->anchor;
    expect_near(at, m.map.map_point(p.world->transform().position()));
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1);
  }
  EXPECT_LT(m.anchor("RaceStart0").x, m.anchor("JumpStart0").x);
  EXPECT_LT(m.anchor("JumpStart0").x, m.anchor("MegaRampStart0").x);
  EXPECT_GT(m.anchor("JumpStart0").y, m.anchor("WoodRampStart0").y) << "north is up";
  expect_near(m.anchor("Player"), m.map.map_point(m.game.engine.find("CharPlayer")->transform().position()));

  // The walking player's marker follows the character.
  stv::SceneObject& character = *m.game.engine.find("CharPlayer");
  ASSERT_TRUE(
      m.game.engine.service<stv::PhysicsWorld>().teleport(character, {120, 0, -60}, stv::Quat::identity()));
  m.game.frames(1);
  expect_near(m.anchor("Player"), m.map.map_point({120, 0, -60}));
}

TEST(Minimap, DuringAMissionOnlyItsFinishAndTheDriverShowAndFarPlacesSitOnTheEdge) {
  Map m;
  GameController& gc = *GameController::instance;
  // The mission's level shown, as its accept operation shows it; accepting by driving in is the
  // mission tests' part.
  const Level_Data& race = gc.Race_Levels.at(2);
  race.LevelObject->set_active(true);
  // At the wheel, as the entry leaves it.
  stv::SceneObject& car = *m.game.engine.find("players0");
  m.game.engine.service<stv::VehicleManager>().register_player(*car.get_component<stv::VehicleController>());
  gc.inCar = true;
  m.game.frames(1);

  const std::vector<std::string> shown = m.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].starts_with("Target"));
  EXPECT_EQ(shown[1], "Player");
  const stv::SceneObject& finish = *race.LevelObject->find_child("finish");
  expect_near(m.anchor(shown[0].c_str()), m.map.map_point(finish.transform().position()));
  expect_near(m.anchor("Player"), m.map.map_point(car.transform().position()));

  // A place beyond the square keeps its direction on the map's edge.
  const stv::Vec3 far{m.map.centre.x - 5000, 0, m.map.centre.y + 10};
  const stv::Vec2 edge = m.map.map_point(far);
  EXPECT_EQ(edge.x, 0);
  EXPECT_GT(edge.y, 0.5f);
  EXPECT_LT(edge.y, 1);

  // Back in free roam the starts return.
  race.LevelObject->set_active(false);
  m.game.frames(1);
  EXPECT_GT(m.shown().size(), 2u);
}

TEST(MissionTexts, EachOfferSaysItsMissionAndTheFailureDialogSaysWhichMissionFailed) {
  const CaptionsContent& captions = shipped_content().captions;
  struct Offer {
    const char* panel;
    PlayMode mode;
  };
  const Offer offers[] = {{"objectivePanel", PlayMode::FreeRoam},
                          {"objectivePanelRace", PlayMode::Race},
                          {"objectivePanel_MegaRamp", PlayMode::MegaRamp},
                          {"objectivePanel_Woodramp", PlayMode::WoodenRamp}};
  SceneGame shown("Gameplay");
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.panel);
    const stv::SceneObject& panel = *shown.engine.find_all(o.panel).at(0);
    const MissionTexts& texts = captions.missions.at(static_cast<size_t>(o.mode));
    EXPECT_EQ(panel.find_child("Title")->get_component<stv::Text>()->text, texts.title);
    EXPECT_EQ(panel.find_child("OfferText")->get_component<stv::Text>()->text, texts.offer);
  }

  // Each mission reached by its accept, with the grid's stored "Mode" left at another kind: the message
  // follows the mission that was played, not what the grid last stored.
  struct Failure {
    const char* name;
    PlayMode stored;                   // what the level grid left in "Mode"
    void (GameController::*accept)();  // none: a failure in free roam
    std::string message;
  };
  const Failure failures[] = {
      {"water in free roam", PlayMode::Race, nullptr, captions.failedFreeRoam},
      {"a jump out of time", PlayMode::Race, &GameController::AcceptMissionJump, captions.missions[0].failed},
      {"a lost race", PlayMode::FreeRoam, &GameController::AcceptMissionRace, captions.missions[1].failed},
      {"a mega ramp", PlayMode::Race, &GameController::AcceptMissionMegaRamp, captions.missions[2].failed},
      {"a wooden ramp", PlayMode::Race, &GameController::AcceptMissionWoodRamp, captions.missions[3].failed},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    SceneGame game("Gameplay");
    store_play_mode(f.stored);
    // The offer's button, called directly: reaching each start point is the mission tests' part.
    if (f.accept) (GameController::instance.get()->*f.accept)();
    game.run(1);
    GameController::instance->waterfail();
    game.run(4);  // the dialog opens 3 s later
    ASSERT_TRUE(game.engine.find("LevelFailed"));
    EXPECT_EQ(game.engine.find("MessageText")->get_component<stv::Text>()->text, f.message);
  }
}

// The panel after a finish says what that finish paid, not what was earned before it.
TEST(MissionTexts, TheFinishPanelSaysWhatTheFinishJustPaid) {
  SceneGame game("Gameplay");
  SaveData::Instance().add_coins(100, {"Test.pickup"});  // a pickup long before
  game.run(20);
  // The spot's own completion, as a full ring calls it; parking by driving is the parking tests' part.
  game.engine.find_all("ParkingSpot0").at(0)->get_component<ParkingComplete>()->Com();
  game.run(11);  // its delay and the interstitial, whose advert the game waits behind
  ASSERT_TRUE(game.engine.find("ParkComple"));
  EXPECT_EQ(game.engine.find("Earned")->get_component<stv::Text>()->text,
            with_amount(shipped_content().captions.earned, ParkingComplete::kReward));
}

}  // namespace
