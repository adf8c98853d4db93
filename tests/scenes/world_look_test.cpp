// The shipped Gameplay scene as the desktop player draws it: its ground, roads, ramp, vehicle and character
// become solids in the colours of the shipped look.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/shipped_gameplay.hpp"
#include "platform/engine/camera.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/world_view.hpp"
#include "platform/vehicles/wheel.hpp"
#include "vehicle/coll_controller.hpp"

namespace {

class ShippedWorldLook : public ::testing::Test, public ShippedGameplay {
 protected:
  ShippedWorldLook() : ShippedGameplay(true) {}

  stv::DrawList out;

  stv::Color look_of(const std::string& kind) const {
    for (const stv::SolidLook& entry : content.look.solids)
      if (entry.kind == kind) return entry.color;
    ADD_FAILURE() << "the shipped look has no " << kind;
    return {};
  }
  // The solids drawn for the collider of `object` (its mesh, or its shape's centre).
  std::vector<stv::Solid> solids_of(const stv::SceneObject& object) const {
    std::vector<stv::Solid> found;
    for (const stv::Solid& s : out.solids) {
      if (s.shape == stv::Solid::Shape::Mesh) {
        const auto* mesh = object.get_component<stv::MeshCollider>();
        if (mesh && out.meshes[static_cast<size_t>(s.mesh)].key == mesh->mesh_stamp()) found.push_back(s);
        continue;
      }
      for (const stv::Collider* c : object.get_components<stv::Collider>())
        if (distance(s.position, object.transform().transform_point(c->shape().center)) < 1e-3f) {
          found.push_back(s);
          break;
        }
    }
    return found;
  }
  void expect_drawn(const stv::SceneObject& object, const std::string& kind, stv::Solid::Shape shape) {
    const std::vector<stv::Solid> drawn = solids_of(object);
    ASSERT_EQ(drawn.size(), 1u) << object.path();
    EXPECT_EQ(drawn[0].shape, shape) << object.path();
    EXPECT_EQ(drawn[0].color, look_of(kind)) << object.path();
  }
  const stv::SolidLook& entry(const std::string& kind) const {
    for (const stv::SolidLook& e : content.look.solids)
      if (e.kind == kind) return e;
    throw std::runtime_error("the shipped look has no " + kind);
  }
  // The object is drawn as its look's figure: every part stands within its collider's reach, in the
  // figure's colours, and its own shape is not drawn.
  void expect_figure(const stv::SceneObject& object, const std::string& kind, const char* figure) {
    const stv::SolidLook& look = entry(kind);
    ASSERT_GE(look.figure, 0) << kind;
    const stv::FigureLook& f = content.look.figures[static_cast<size_t>(look.figure)];
    EXPECT_EQ(f.name, figure);
    const stv::Collider* collider = nullptr;
    for (const stv::Collider* c : object.get_components<stv::Collider>())
      if (!c->is_trigger()) collider = c;
    ASSERT_TRUE(collider) << object.path();
    const stv::Vec3 centre = object.transform().transform_point(collider->shape().center);
    size_t near = 0, painted = 0;
    for (const stv::Solid& s : out.solids) {
      if (distance(s.position, centre) > f.extents.magnitude() / 2 + 0.1f) continue;
      if (s.shape == stv::Solid::Shape::Cylinder && s.color == content.look.wheel) continue;  // its wheels
      if (s.color == content.look.wheel_hub) continue;
      ++near;
      painted += s.color == look.color;
      EXPECT_GT(distance(s.position, centre), 1e-3f) << object.path() << " is drawn as its collider";
    }
    EXPECT_GE(near, f.parts.size()) << object.path();
    EXPECT_GT(painted, 0u) << object.path() << " shows no part in its own colour";
  }
  size_t wheels_of(const stv::SceneObject& vehicle) const {
    size_t n = 0;
    std::vector<stv::Wheel*> wheels;
    vehicle.get_components_in_children<stv::Wheel>(wheels);
    for (const stv::Wheel* w : wheels)
      for (const stv::Solid& s : out.solids)
        n += s.shape == stv::Solid::Shape::Cylinder && s.color == content.look.wheel &&
             distance(s.position, w->body()->wheel_position(w->index())) < 1e-3f;
    return n;
  }
};

TEST_F(ShippedWorldLook, WalkingAndDrivingShowTheWorldInTheShippedColours) {
  stv::collect_world(engine, content.look, out);
  expect_drawn(*engine.find("Ground"), "ground", stv::Solid::Shape::Mesh);
  // Every road piece and junction pad is asphalt.
  const std::vector<stv::SceneObject*>& roads = engine.find("Roads")->children();
  ASSERT_FALSE(roads.empty());
  for (const stv::SceneObject* r : roads) {
    const stv::SceneObject& road = *r;
    const std::string kind = road.name().rfind("Road_", 0) == 0    ? "road"
                             : road.name().rfind("Curve_", 0) == 0 ? "road bend"
                                                                   : "road junction";
    expect_drawn(road, kind, stv::Solid::Shape::Mesh);
    EXPECT_EQ(solids_of(road)[0].pattern, stv::Pattern::Asphalt) << road.name();
  }
  EXPECT_EQ(solids_of(*engine.find("Ground"))[0].pattern, stv::Pattern::Grass);
  // The walking character is a person, its reach stays invisible; the vehicle a car on its wheels.
  expect_figure(character_object(), "character", "person");
  expect_figure(stats->object(), stats->CarName, "car");
  EXPECT_EQ(wheels_of(stats->object()), 4u);
  EXPECT_EQ(out.meshes.size(), 1 + roads.size()) << "ground and roads, no inactive level's ramp";

  get_in();
  // Driving free, the pickups show, each in the colour of its kind.
  stv::collect_world(engine, content.look, out);
  const std::vector<Collectables*> pickups = engine.find_objects_of_type<Collectables>();
  ASSERT_FALSE(pickups.empty());
  for (const Collectables* p : pickups) {
    const char* kind = p->coin ? "coin pickup" : (p->fuel ? "fuel pickup" : "NOS pickup");
    expect_drawn(p->object(), kind, stv::Solid::Shape::Sphere);
  }

  // A jump mission: the chase camera looks on, the level's ramp stands, the character is away.
  gc->AcceptMissionJump();
  seconds(1);
  stv::collect_world(engine, content.look, out);
  const stv::Camera* chase = gc->Rcc_cam->get_component<stv::Camera>();
  EXPECT_LT(distance(out.view.position, chase->transform().position()), 1e-3f);
  EXPECT_EQ(out.view.far_clip, chase->far_clip);
  stv::SceneObject* ramp = nullptr;
  for (stv::SceneObject* r : engine.find_all("Ramp"))
    if (r->active_in_hierarchy()) ramp = r;
  ASSERT_NE(ramp, nullptr) << "no level with a ramp is shown";
  expect_drawn(*ramp, "ramp", stv::Solid::Shape::Mesh);
  expect_figure(stats->object(), stats->CarName, "car");
  EXPECT_EQ(wheels_of(stats->object()), 4u);
  EXPECT_TRUE(solids_of(character_object()).empty());
}

// The walking character's camera follows it, so the view stays on the character as it walks off.
TEST_F(ShippedWorldLook, TheWalkingViewFollowsTheCharacter) {
  const stv::Vec3 start = character_object().transform().position();
  // Turned a little to the right first: straight ahead the parked vehicle stands in the way.
  engine.service<stv::Input>().press_key(stv::Key::Right);
  seconds(0.3);
  engine.service<stv::Input>().release_key(stv::Key::Right);
  engine.service<stv::Input>().press_key(stv::Key::Up);
  seconds(2);
  engine.service<stv::Input>().release_key(stv::Key::Up);
  seconds(0.5);
  const stv::Vec3 walked = character_object().transform().position();
  EXPECT_GT(distance(walked, start), 5) << "the character did not walk";
  stv::collect_world(engine, content.look, out);
  const stv::Vec3 to_character = walked - out.view.position;
  EXPECT_LT(to_character.magnitude(), 10);
  EXPECT_GT(dot((out.view.rotation * stv::Vec3::forward()).normalized(), to_character.normalized()), 0.9f)
      << "the view looks away from the character";
  expect_figure(character_object(), "character", "person");
}

}  // namespace
