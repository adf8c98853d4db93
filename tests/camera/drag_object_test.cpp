// Dragging a physics object with the mouse on the desktop: Alt and the right button over the object pick
// it up, it follows the pointer at its depth, and letting go drops it; the main camera serves when none is
// set.
#include "camera/drag_object.hpp"

#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "platform/engine/camera.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"

namespace {

const stv::Vec2 kCentre{960, 540};

struct Drag : ::testing::Test, GameState {
  void SetUp() override {
    stv::SceneObject& cam = engine.create_object("Main Camera");
    cam.set_tag(stv::Camera::kMainTag);
    // The camera and the crate share x = 0 and y = 1, so the crate lies straight ahead and a
    // pointer at the centre is over it.
    cam.transform().set_position({0, 1, -10});
    cam.add_component<stv::Camera>();
    stv::SceneObject& crate = engine.create_object("Crate");
    crate.transform().set_position({0, 1, 0});
    body = &crate.add_component<stv::RigidBody>();
    // Without gravity the crate stays in front of the camera during the frames before a pick-up.
    body->set_use_gravity(false);
    crate.add_component<stv::BoxCollider>().set_size({1, 1, 1});
    drag = &crate.add_component<Nl_DragObject>();
    input().set_mouse_position(kCentre);
    frames(1, 0.02f);
  }
  stv::Input& input() { return engine.service<stv::Input>(); }
  void pick_up(bool alt) {
    if (alt) input().press_key(stv::Key::LeftAlt);
    // The button stays down after this helper returns, so a carry lasts until the test releases
    // it.
    input().press_mouse_button(Nl_DragObject::kButton);
    frames(1, 0.02f);
  }

  stv::RigidBody* body = nullptr;
  Nl_DragObject* drag = nullptr;
};

TEST_F(Drag, AltAndTheRightButtonCarryTheObjectAtItsDepthUntilLetGo) {
  // Gravity has to be on beforehand, or the checks that carrying turns it off and letting go
  // restores it would prove nothing.
  body->set_use_gravity(true);
  pick_up(true);
  ASSERT_TRUE(drag->isTaken) << "with no camera set, the main camera picks";
  // The depth is the distance from the camera at z = -10 to the crate at z = 0.
  EXPECT_NEAR(drag->distanceZ, 10, 1e-3f);
  EXPECT_FALSE(body->use_gravity());
  input().set_mouse_position(kCentre + stv::Vec2{200, 0});
  frames(3, 0.02f);
  const stv::Vec3 at = body->position();
  EXPECT_GT(at.x, 0.5f) << "followed the pointer to the right";
  EXPECT_NEAR(at.z, 0, 0.05f) << "at its depth";
  EXPECT_NEAR(at.y, 1, 0.05f);

  input().release_mouse_button(Nl_DragObject::kButton);
  frames(1, 0.02f);
  EXPECT_FALSE(drag->isTaken);
  EXPECT_TRUE(body->use_gravity());
}

TEST_F(Drag, NothingIsTakenWithoutAltOrWithThePointerElsewhere) {
  pick_up(false);
  EXPECT_FALSE(drag->isTaken);
  // The release and the frame after it make the next pick_up a fresh press. That one holds Alt, so
  // only the pointer's position can prevent it.
  input().release_mouse_button(Nl_DragObject::kButton);
  input().set_mouse_position({50, 50});
  frames(1, 0.02f);
  pick_up(true);
  EXPECT_FALSE(drag->isTaken);
}

TEST_F(Drag, WithoutAnyCameraNothingHappens) {
  engine.destroy(*engine.find("Main Camera"));
  // This frame lets the engine finish removing the camera before the button goes down.
  frames(1, 0.02f);
  pick_up(true);
  EXPECT_FALSE(drag->isTaken);
}

}  // namespace
