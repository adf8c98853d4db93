// Every number and gauge the player sees says what it is: in each scene and each panel, a bare number (a
// text of digits and signs, no word) and a part-filled bar carry a caption or an icon (or sit on a
// button, or beside a captioned readout of their own), and what is drawn shows that caption beside them.
// The showroom and the phone name their vehicles, and the driving HUD shows the speed.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "core/save_data.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/overlay_view.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "platform/vehicles/vehicle_manager.hpp"
#include "scenes/shipped_scene.hpp"

namespace {

constexpr stv::Vec2 kScreen{1920, 1080};

bool bare_number(const std::string& t) {
  bool digit = false;
  for (const char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) || u >= 0x80) return false;
    digit = digit || std::isdigit(u);
  }
  return digit;
}

bool has_caption(const stv::SceneObject& o) {
  const auto* layout = o.get_component<stv::RectLayout>();
  return layout && (!layout->caption.empty() || layout->icon != stv::RectLayout::Icon::None);
}

bool on_a_button(const stv::SceneObject& o) {
  for (const stv::SceneObject* p = &o; p; p = p->parent())
    if (p->get_component<stv::Button>()) return true;
  return false;
}

// A bar's readout beside it (the loading bar's percentage, the NOS count over its gauge) labels both.
bool beside_a_captioned_text(const stv::SceneObject& o) {
  if (!o.parent()) return false;
  for (const stv::SceneObject* s : o.parent()->children())
    if (s != &o && s->active_in_hierarchy() && s->get_component<stv::Text>() && has_caption(*s)) return true;
  return false;
}

void show(SceneGame& game, const char* name) {
  stv::SceneObject* o = game.engine.find_all(name).at(0);
  for (stv::SceneObject* p = o; p; p = p->parent()) p->set_active(true);
}

// Sets a text as the game would show it there, where reaching that moment by play is another test's.
void shows(SceneGame& game, const char* name, const char* text) {
  show(game, name);
  game.engine.find(name)->get_component<stv::Text>()->text = text;
}

struct Moment {
  const char* name;
  const char* scene;
  std::function<void(SceneGame&)> reach;
};

TEST(ShownNumbers, EveryNumberAndGaugeOnScreenCarriesACaptionThatIsDrawnBesideIt) {
  const Moment moments[] = {
      {"main menu", "MainMenu", [](SceneGame&) {}},
      {"fortune wheel", "MainMenu", [](SceneGame& g) { show(g, "WheelPanel"); }},
      {"showroom", "PlayerSelection", [](SceneGame&) {}},
      {"on foot", "Gameplay", [](SceneGame&) {}},
      {"driving", "Gameplay",
       [](SceneGame& g) {
         show(g, "RccCanvas");
         // A bar as damage and driving leave it.
         for (const char* bar : {"HealthBarFiller", "FuelFillImage"})
           g.engine.find(bar)->get_component<stv::Image>()->set_fill_amount(0.6f);
         show(g, "Timer");
         show(g, "DriftObj");
         show(g, "TargetDriftObj");
         shows(g, "DriftTargettext", "300");
         shows(g, "AirTimeTxt", "1.5");
         shows(g, "CoinAnimatnTxt", "100");
         show(g, "ScoreBG");
         shows(g, "ScoreText", "120");
         shows(g, "ScoreMultiplierText", "x2");
       }},
      {"speed cameras", "Gameplay",
       [](SceneGame& g) {
         show(g, "RccCanvas");
         shows(g, "CapturedSpeed", "72");
         shows(g, "RequireSpeed", "/60");
         shows(g, "CapSlowSpeed", "72");
         shows(g, "Req", "/40");
         show(g, "Fill_parking");
         g.engine.find("Fill_parking")->get_component<stv::Image>()->set_fill_amount(0.4f);
       }},
      {"completion", "Gameplay", [](SceneGame& g) { shows(g, "levelCompleteReward", "125"); }},
      {"failure", "Gameplay", [](SceneGame& g) { show(g, "LevelFailed"); }},
      {"mission finish", "Gameplay", [](SceneGame& g) { show(g, "ParkComple"); }},
      {"offers", "Gameplay",
       [](SceneGame& g) {
         for (const char* panel :
              {"objectivePanel", "objectivePanel_MegaRamp", "objectivePanelRace", "objectivePanel_Woodramp"})
           show(g, panel);
       }},
      {"phone", "Gameplay", [](SceneGame& g) { show(g, "CarPanel"); }},
      {"pause", "Gameplay", [](SceneGame& g) { show(g, "PauseMenu"); }},
      {"loading", "Gameplay", [](SceneGame& g) { show(g, "LoadingScreen"); }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    SceneGame game(m.scene);
    m.reach(game);
    game.frames(2);
    stv::DrawList drawn;
    drawn.screen = kScreen;
    stv::collect_overlay(game.engine, drawn);

    std::string bare;
    int numbers = 0;
    stv::visit_ui(game.engine, kScreen, [&](const stv::UiVisit& v) {
      if (v.alpha <= 0) return;
      const stv::SceneObject& o = v.object;
      const auto* text = o.get_component<stv::Text>();
      const auto* image = o.get_component<stv::Image>();
      const bool number = text && text->enabled() && bare_number(text->text);
      const bool gauge = image && image->enabled() && image->fill_amount() < 1;
      if (!number && !gauge) return;
      ++numbers;
      if (on_a_button(o) || (gauge && !number && beside_a_captioned_text(o))) return;
      if (!has_caption(o)) {
        bare += "  " + o.path() + (number ? " \"" + text->text + "\"" : " (a bar)") + "\n";
        return;
      }
      // The caption is drawn inside the object's rect, left of what it labels.
      const std::string& caption = o.get_component<stv::RectLayout>()->caption;
      if (caption.empty()) return;
      bool beside = false;
      for (const stv::Item2& item : drawn.overlay)
        beside =
            beside || (item.text == caption && item.min.x >= v.rect.min.x && item.max.x <= v.rect.max.x &&
                       item.min.y >= v.rect.min.y - 0.5f && item.max.y <= v.rect.max.y + 0.5f);
      if (!beside) bare += "  " + o.path() + ": its caption \"" + caption + "\" is not drawn in its rect\n";
    });
    EXPECT_EQ(bare, "") << "numbers and bars that do not say what they are";
    EXPECT_GT(numbers, 0) << "the moment shows no number: the table row tests nothing";
  }
}

std::string caption_of(const stv::Engine& engine, const char* button) {
  const stv::SceneObject* o = engine.find_all(button).at(0)->find_child("Caption");
  return o ? o->get_component<stv::Text>()->text : "";
}

// The level banners say what happened: nothing drawn above them covers them, at any aspect.
TEST(ShownBanners, TheLevelBannersStayClearOfTheFreeSpinNotice) {
  SceneGame game("Gameplay");
  for (const char* name : {"levelCompleteText", "levelFailedText", "AdsLoad"}) show(game, name);
  const stv::SceneObject& notice = *game.engine.find("AdsLoad");
  for (const stv::Vec2 screen : {stv::Vec2{1920, 1080}, stv::Vec2{1440, 1080}, stv::Vec2{2520, 1080}}) {
    const stv::ScreenRect n = *stv::screen_rect(notice, screen);
    for (const char* name : {"levelCompleteText", "levelFailedText"}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(screen.x) + " wide");
      const stv::ScreenRect b = *stv::screen_rect(*game.engine.find(name), screen);
      EXPECT_TRUE(b.max.y <= n.min.y || n.max.y <= b.min.y || b.max.x <= n.min.x || n.max.x <= b.min.x);
    }
  }
}

TEST(ShownNames, TheShowroomAndThePhoneNameTheVehiclesAndThePhoneShowsTheBalance) {
  SceneGame showroom("PlayerSelection");
  const stv::Text& name = *showroom.engine.find("VehicleName")->get_component<stv::Text>();
  EXPECT_EQ(name.text, "Hatchback");
  showroom.engine.service<stv::Pointer>().tap(*showroom.engine.find("NextBtn"));
  showroom.frames(2);
  EXPECT_EQ(name.text, "Pickup");

  SceneGame game("Gameplay");
  EXPECT_EQ(caption_of(game.engine, "Car0"), "Hatchback");
  EXPECT_EQ(caption_of(game.engine, "Car5"), "Supercar");
  EXPECT_EQ(caption_of(game.engine, "Pet0"), shipped_content().pets.pets[0].name);
  // Coins earned while the phone is put away show when it opens.
  SaveData::Instance().Coins(1234);
  game.engine.service<stv::Pointer>().tap(*game.engine.find("PhoneBtn"));
  game.frames(2);
  EXPECT_EQ(game.engine.find("PhoneCash")->get_component<stv::Text>()->text, "1234");
  EXPECT_EQ(game.engine.find("CoinBalance")->get_component<stv::Text>()->text, "1234");
}

TEST(ShownNames, TheSpeedometerShowsTheDrivenVehiclesSpeedInWholeKilometresAnHour) {
  SceneGame game("Gameplay");
  show(game, "RccCanvas");
  const stv::Text& speed = *game.engine.find("Speedometer")->get_component<stv::Text>();
  game.frames(1);
  EXPECT_EQ(speed.text, "0 km/h") << "no vehicle is driven";
  stv::SceneObject& car = *game.engine.find("players0");
  // Set moving directly: driving it up to speed is the vehicle tests' part.
  game.engine.service<stv::VehicleManager>().register_player(*car.get_component<stv::VehicleController>());
  car.get_component<stv::RigidBody>()->set_velocity({0, 0, 20});
  game.frames(1);
  const int shown = std::stoi(speed.text);
  EXPECT_NEAR(shown, 72, 2) << speed.text;
  EXPECT_EQ(speed.text, std::to_string(shown) + " km/h");
}

}  // namespace
