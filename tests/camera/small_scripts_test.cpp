// The small decorative and interface behaviours: spins that keep their tilt, the sign that faces the
// player, scrolling and drifting, the self-hiding message, the HUD hiders and the paint buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/interface_scripts.hpp"
#include "camera/motion_scripts.hpp"
#include "camera/rotate_itself.hpp"
#include "core/game_controller.hpp"
#include "core/game_state.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/pointer.hpp"

namespace {

// Engine and frame stepping come from GameState; the tests add one behaviour to a bare object and
// let fixed-length frames drive it.
struct Scripts : ::testing::Test, GameState {
  // 50 steps make one second, so the spans below are step counts times 0.02 s.
  void steps(int n) { frames(n, 0.02f); }
};

TEST_F(Scripts, ASpinKeepsTheTiltItStartedWith) {
  stv::SceneObject& o = engine.create_object("Sign");
  o.transform().set_euler_angles({30, 0, 0});
  o.add_component<Rotate>();
  // This first frame lets the spin start; the 45 that follow give 45 x 0.02 x 100 = 90 degrees.
  steps(1);
  steps(45);  // 0.9 s at 100 degrees per second
  const stv::Vec3 up = o.transform().up();
  // A 30-degree tilt keeps the object's up axis 30 degrees off the vertical, whatever the heading.
  EXPECT_NEAR(std::acos(stv::dot(up, stv::Vec3::up())) * stv::kRad2Deg, 30, 0.01f);
  const stv::Vec3 f = o.transform().forward();
  // Heading is measured from +z towards +x, so the tilt does not disturb it. One step turns 2
  // degrees, and the 2.1 tolerance admits one extra step from the start frame.
  EXPECT_NEAR(std::atan2(f.x, f.z) * stv::kRad2Deg, 90, 2.1f) << "turned by about 90 degrees";
}

TEST_F(Scripts, TextureScrollsAndObjectsDrift) {
  stv::SceneObject& o = engine.create_object("Belt");
  auto& renderer = o.add_component<RendererMaterials>();
  renderer.materials = {{"Frame"}, {"Belt"}};
  auto& scroll = o.add_component<Offset>();
  scroll.Material = 1;
  auto& drift = o.add_component<Movement>();
  drift.movementVector = {1, 0, -2};
  steps(50);
  // The expected offset is taken from the engine clock, not from a step count, because the scroll
  // follows total time at 0.5 per second.
  const double t = engine.time().time;
  EXPECT_NEAR(renderer.materials[1].main_texture_offset.x, t * 0.5, 1e-4);
  EXPECT_EQ(renderer.materials[1].main_texture_offset.y, 0);
  EXPECT_EQ(renderer.materials[0].main_texture_offset.x, 0) << "only the chosen material";
  // The vector is a speed per second, so one second moves the object by exactly that much. A
  // single missed step would leave it about 0.045 short, beyond the 0.03 tolerance.
  EXPECT_LT(stv::distance(o.transform().position(), {1, 0, -2}), 0.03f);
  scroll.Material = 5;  // no such material: nothing happens
  steps(1);
}

TEST_F(Scripts, AMessageHidesItself1Point5SecondsAfterEachShowing) {
  stv::SceneObject& message = engine.create_object("ChangePostion");
  message.add_component<AutoOff>();
  // The first showing lasts 1 s and the gap 0.2 s. A countdown left over from it would run out 0.3
  // s after the second showing, well inside the 70 steps, so the check there proves that the wait
  // starts afresh.
  steps(50);
  message.set_active(false);  // hidden early by someone else
  steps(10);
  message.set_active(true);
  steps(70);
  EXPECT_TRUE(message.active_self()) << "1.4 s after the second showing";
  // 76 steps are 1.52 s, just past the limit.
  steps(6);
  EXPECT_FALSE(message.active_self());
}

TEST_F(Scripts, TheHudStaysHiddenWhileAnyHiderIsShown) {
  stv::SceneObject& hud = engine.create_object("Hud");
  auto& group = hud.add_component<stv::CanvasGroup>();
  engine.begin_build();
  std::vector<stv::SceneObject*> hiders;
  for (const char* name : {"Dialog", "Banner"}) {
    stv::SceneObject& o = engine.create_object(name);
    // Made inactive before the component is added, so the hiders start out not shown and the HUD
    // starts visible.
    o.set_active(false);
    o.add_component<HudControl>().Canvs = group;
    hiders.push_back(&o);
  }
  engine.end_build();
  // The second round shows that hiding and restoring leaves nothing behind that would upset the
  // next showing.
  for (int round = 0; round < 2; ++round) {
    hiders[0]->set_active(true);
    EXPECT_EQ(group.alpha(), 0);
    hiders[0]->set_active(false);
    EXPECT_EQ(group.alpha(), 1) << "round " << round;
  }
  // Overlapping hiders: the HUD may come back when the last one goes, not when the first does.
  hiders[0]->set_active(true);
  hiders[1]->set_active(true);
  hiders[0]->set_active(false);
  EXPECT_EQ(group.alpha(), 0) << "the banner still hides it";
  hiders[1]->set_active(false);
  EXPECT_EQ(group.alpha(), 1);
}

TEST_F(Scripts, APaintButtonPaintsItsObjects) {
  std::vector<RendererMaterials*> bodies;
  engine.begin_build();
  stv::SceneObject& b = engine.create_object("Red");
  b.add_component<stv::Button>();
  auto& paint = b.add_component<Buttons>();
  paint.Mat = {"Red", {{"_Color", {1, 0, 0, 1}}}};
  for (const char* name : {"Door", "Hood"}) {
    stv::SceneObject& part = engine.create_object(name);
    bodies.push_back(&part.add_component<RendererMaterials>());
    bodies.back()->materials = {{"Grey"}, {"Glass"}};
    paint.PaintObject.push_back(part);
  }
  paint.PaintObject.emplace_back();  // an empty entry is skipped
  engine.end_build();
  frames(1);
  engine.service<stv::Pointer>().tap(b);
  frames(1);
  for (RendererMaterials* body : bodies) {
    EXPECT_EQ(body->materials[0].name, "Red");
    // The paint replaces the material in slot 0; the glass in slot 1 must survive.
    EXPECT_EQ(body->materials[1].name, "Glass");
  }
}

struct FacingSign : Scripts {
  void SetUp() override {
    stv::SceneObject& root = engine.create_object("GameController");
    gc = &root.add_component<GameController>();
    // Set by hand, since the sign finds the camera it faces through this instance.
    GameController::instance = gc;
    gc->TpsCam = engine.create_object("TpsCam");
    // Straight along +x from the sign, which stands at the origin: heading 90. The height of 3 is
    // there to show that the sign does not tilt.
    gc->TpsCam->transform().set_position({10, 3, 0});
    stv::SceneObject& o = engine.create_object("Sign");
    auto& zone = o.add_component<stv::SphereCollider>();
    zone.set_radius(3);
    zone.set_trigger(true);
    sign = &o.add_component<RotateItself>();
    steps(1);
  }
  // Degrees from +z towards +x: +x is 90, -x is -90 and -z is 180 or -180.
  float heading() const {
    const stv::Vec3 f = sign->transform().forward();
    return std::atan2(f.x, f.z) * stv::kRad2Deg;
  }
  stv::Collider& car() {
    stv::SceneObject& o = engine.create_object("Car");
    o.set_tag("Player");
    o.add_component<stv::RigidBody>().set_use_gravity(false);
    return o.add_component<stv::BoxCollider>();
  }

  GameController* gc = nullptr;
  RotateItself* sign = nullptr;
};

TEST_F(FacingSign, TurnsAboutItsVerticalAxisToThePlayer) {
  EXPECT_NEAR(heading(), 90, 0.01f) << "at once on start";
  EXPECT_NEAR(sign->transform().forward().y, 0, 1e-5f) << "the height difference is ignored";
  gc->TpsCam->transform().set_position({0, 0, -10});
  // With the step in SetUp this makes 100 steps, or 2 s, which is still too early; the two after
  // it cross the two-second interval.
  steps(99);
  EXPECT_NEAR(heading(), 90, 0.01f) << "not before the next update";
  steps(2);
  // Straight behind, rounding decides between 180 and -180, hence the absolute value.
  EXPECT_NEAR(std::abs(heading()), 180, 0.01f);
}

TEST_F(FacingSign, HoldsStillWhileThePlayerIsInsideAndResumesAfterItLeaves) {
  stv::Collider& inside = car();
  stv::Collider& trigger = *sign->object().get_component<stv::SphereCollider>();
  stv::PhysicsWorld& physics = engine.service<stv::PhysicsWorld>();
  // The trigger phases are delivered by hand, so the test does not depend on where the car is.
  physics.deliver_trigger(trigger, inside, stv::TriggerPhase::Enter);
  gc->TpsCam->transform().set_position({-10, 0, 0});
  // 5 s, more than two update intervals, in which the sign would otherwise have turned to -90.
  steps(250);
  EXPECT_NEAR(heading(), 90, 0.01f);
  physics.deliver_trigger(trigger, inside, stv::TriggerPhase::Exit);
  steps(101);
  EXPECT_NEAR(heading(), -90, 0.01f) << "within one interval of leaving";
}

TEST_F(FacingSign, WithoutAControllerItKeepsItsFacing) {
  // Cleared after the start, so the sign has already turned to 90; gc still reaches the camera,
  // whose move must now go unnoticed.
  GameController::instance.reset();
  gc->TpsCam->transform().set_position({-10, 0, 0});
  steps(250);
  EXPECT_NEAR(heading(), 90, 0.01f);
}

}  // namespace
