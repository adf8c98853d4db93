// The touch driving buttons of the shipped Gameplay scene, pressed through the UI event system: the
// ramp of `input`, the one-tap NOS with its throttle hold, and the brake lights.
#include <gtest/gtest.h>

#include "core/shipped_gameplay.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/mobile_inputs.hpp"
#include "platform/vehicles/vehicle_dashboard.hpp"
#include "vehicle/drive_button.hpp"
#include "vehicle/renderer_materials.hpp"

namespace {

constexpr float kFrame = 0.05f;  // a quarter of the ramp

class DriveButtons : public ::testing::Test, public ShippedGameplay {
 protected:
  DriveButtons() : ShippedGameplay(true) {
    get_in();
    nos = gc->nos->object().get_component<DriveButton>();
    throttle = nos->RaceBtn->get_component<DriveButton>();
    brake = engine.find("brake")->get_component<DriveButton>();
    // The gauge is set by hand here, not from the vehicle's NOS.
    gc->RccCanvas->get_component<stv::VehicleDashboard>()->set_enabled(false);
  }
  stv::Pointer& pointer() { return engine.service<stv::Pointer>(); }
  void set_gauge(float fill) { nos->NosFill->set_fill_amount(fill); }
  void tap_nos() {
    pointer().tap(nos->object());
    frames(1, kFrame);
  }
  std::vector<float> ramp(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      frames(1, kFrame);
      out.push_back(throttle->input);
    }
    return out;
  }

  DriveButton* nos = nullptr;
  DriveButton* throttle = nullptr;
  DriveButton* brake = nullptr;
};

TEST_F(DriveButtons, TheSixButtonsAreWiredAsTheMobileInputLayerAndTheNosRulesExpect) {
  const stv::MobileInputs& inputs = *engine.find_object_of_type<stv::MobileInputs>();
  const std::vector<const stv::Ref<stv::TouchControl>*> read = {
      &inputs.throttle, &inputs.brake, &inputs.left, &inputs.right, &inputs.handbrake, &inputs.nos};
  std::vector<DriveButton*> buttons;
  for (const auto* r : read) {
    auto* b = dynamic_cast<DriveButton*>(r->get());
    ASSERT_NE(b, nullptr);
    buttons.push_back(b);
  }
  EXPECT_EQ(buttons.front(), throttle);
  EXPECT_EQ(buttons.back(), nos);
  EXPECT_TRUE(nos->NosBtn);
  EXPECT_EQ(nos->RaceBtn.get(), &throttle->object());
  EXPECT_EQ(nos->NosButtn.get(), &nos->object());
  EXPECT_EQ(nos->NosFill.get(), gc->RccCanvas->get_component<stv::VehicleDashboard>()->nos_gauge.get());
  EXPECT_FALSE(throttle->NosBtn);
  EXPECT_TRUE(throttle->RaceBtn);
  EXPECT_EQ(throttle->NosButtn.get(), &nos->object());
  for (size_t i = 1; i + 1 < buttons.size(); ++i) {
    EXPECT_FALSE(buttons[i]->NosBtn || buttons[i]->RaceBtn) << buttons[i]->object().name();
    EXPECT_TRUE(buttons[i]->button) << buttons[i]->object().name();
  }
}

TEST_F(DriveButtons, InputRampsInAFifthOfASecondOfScaledTimeAndHoldsWhilePaused) {
  pointer().press(throttle->object());
  EXPECT_EQ(ramp(5), (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1}));
  EXPECT_EQ(vehicle().inputs().throttle, 1);  // what the mobile input layer passed on
  pointer().release(throttle->object());
  frames(2, kFrame);
  engine.set_time_scale(0);
  EXPECT_EQ(ramp(3), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  engine.set_time_scale(1);
  EXPECT_EQ(ramp(3), (std::vector<float>{0.25f, 0, 0}));
}

TEST_F(DriveButtons, ANonInteractableButtonDropsItsInputInTheSameFrame) {
  pointer().press(throttle->object());
  ramp(4);
  ASSERT_EQ(throttle->input, 1);
  throttle->button->interactable = false;
  frames(1, kFrame);
  EXPECT_EQ(throttle->input, 0);
  EXPECT_FALSE(throttle->isPressing);
  // And enabling or disabling it leaves it released.
  throttle->button->interactable = true;
  pointer().press(throttle->object());
  ramp(2);
  throttle->set_enabled(false);
  EXPECT_EQ(throttle->input, 0);
  EXPECT_FALSE(throttle->isPressing);
}

TEST_F(DriveButtons, OneTapSpendsAChargeAndHoldsNosAndThrottleUntilTheGaugeIsAtMostAFifth) {
  SaveKeys::NOS.set(3);
  set_gauge(1);
  const size_t mark = event_mark();
  tap_nos();
  EXPECT_EQ(SaveKeys::NOS.get(), 2);
  EXPECT_EQ(gc->NOSValue->text, "2");
  EXPECT_EQ(events(mark), std::vector<std::string>{"One_Shot_Nos_Click"});
  EXPECT_TRUE(nos->isPressing && throttle->isPressing);
  frames(4, kFrame);
  EXPECT_EQ(nos->input, 1);
  EXPECT_EQ(vehicle().inputs().nos, 1);

  // Letting go of the throttle while NOS holds it keeps it held.
  pointer().press(throttle->object());
  pointer().release(throttle->object());
  frames(1, kFrame);
  EXPECT_TRUE(throttle->isPressing);

  set_gauge(0.21f);
  frames(1, kFrame);
  EXPECT_TRUE(nos->isPressing && throttle->isPressing);
  set_gauge(0.2f);
  frames(1, kFrame);
  EXPECT_FALSE(nos->isPressing || throttle->isPressing);
}

TEST_F(DriveButtons, NosTapsAtALowGaugeAndWithoutCharges) {
  struct Case {
    int charges;
    float gauge;
    int left;            // charges after the tap
    const char* count;   // the HUD count after the tap
    bool nos_held;       // the click holds NOS
    bool throttle_held;  // and the throttle with it
  } cases[] = {
      {1, 0.1f, 0, "AD", true, false},  // spent; NOS held for one ramp step only
      {2, 0.2f, 1, "1", true, true},  // exactly a fifth: the click joins the throttle, the ramp lets both go
      {0, 1.0f, 0, "AD", false, false},  // none left: the interstitial instead
  };
  for (const Case& c : cases) {
    SaveKeys::NOS.set(c.charges);
    gc->ChangeNosValue();
    set_gauge(c.gauge);
    ads->Loading->set_active(false);
    frames(10, kFrame);  // everything at rest
    // The operation the button's click runs, called alone to see the state between the click and the ramp.
    nos->ClickNosOneTime();
    EXPECT_EQ(SaveKeys::NOS.get(), c.left) << c.charges;
    EXPECT_EQ(gc->NOSValue->text, c.count) << c.charges;
    EXPECT_EQ(nos->isPressing, c.nos_held) << c.charges;
    EXPECT_EQ(throttle->isPressing, c.throttle_held) << c.charges;
    frames(1, kFrame);
    EXPECT_EQ(nos->input > 0, c.nos_held) << c.charges;
    EXPECT_FALSE(nos->isPressing || throttle->isPressing) << c.charges;
    EXPECT_EQ(ads->Loading->active_self(), c.charges == 0) << c.charges;
  }
}

TEST_F(DriveButtons, WithNoChargeTheInterstitialGrantsTwo) {
  SaveKeys::NOS.set(0);
  gc->ChangeNosValue();
  const size_t mark = event_mark();
  engine.log().clear();
  tap_nos();
  EXPECT_EQ(engine.log().count("Enter3"), 1);
  EXPECT_EQ(events(mark), std::vector<std::string>{"Nos_Get_ByAd"});
  EXPECT_FALSE(nos->isPressing);
  seconds(1.9);
  EXPECT_EQ(SaveKeys::NOS.get(), 2);
  EXPECT_EQ(gc->NOSValue->text, "2");
}

TEST_F(DriveButtons, PointerDownOnTheNosButtonChangesNothing) {
  SaveKeys::NOS.set(3);
  pointer().press(nos->object());
  frames(3, kFrame);
  EXPECT_FALSE(nos->isPressing);
  EXPECT_EQ(nos->input, 0);
  EXPECT_EQ(SaveKeys::NOS.get(), 3);
}

TEST_F(DriveButtons, TheBrakeButtonSwitchesTheBrakeLightsOfTheDrivenVehicle) {
  RendererMaterials& body = *stats->myBody;
  const stv::Color body_before = body.materials[0].get_color("_EmissionColor");
  pointer().press(brake->object());
  frames(1, kFrame);
  EXPECT_EQ(body.materials[1].get_color("_EmissionColor"), (stv::Color{1, 1, 1, 1}));
  EXPECT_EQ(body.materials[0].get_color("_EmissionColor"), body_before);
  pointer().release(brake->object());
  frames(1, kFrame);
  EXPECT_EQ(body.materials[1].get_color("_EmissionColor"), (stv::Color{0, 0, 0, 1}));
  // With no vehicle driven the buttons do nothing.
  engine.service<stv::VehicleManager>().deregister_player();
  brake->ClickBrake();
  brake->ReleaseBrake();
  EXPECT_EQ(body.materials[1].get_color("_EmissionColor"), (stv::Color{0, 0, 0, 1}));
  EXPECT_EQ(error_lines(), 0);
}

}  // namespace
