// The walking character's prompts and pets: its trigger, the enter button and the unlock panel for the
// vehicle it stands at, the companion pets and their copies placed in the world with the change-pet
// button, and the name banner.
#include "platform/audio/audio_source.hpp"
#include "platform/engine/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/chase_camera.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/dog_controller.hpp"
#include "vehicle/dog_id.hpp"
#include "vehicle/stress_receiver.hpp"

namespace {

constexpr float kReach = 2.0f;  // how near the character must come to a vehicle or a pet

stv::Button& stats_button(GameplayBuild& b, const std::string& name, stv::SceneObject& parent,
                          CharStats& stats, const char* op) {
  auto& button = b.object(name, &parent).add_component<stv::Button>();
  button.on_click.add_persistent(stats, op);
  return button;
}

void build_prompts(GameplayBuild& b, CharStats& stats) {
  stv::SceneObject& canvas = *b.gc.TpsCanvas;
  stv::Button& enter = b.button("EnterBtn", canvas, {"EnterCar"});
  stats.EnterBtn = enter.object();
  stats.EnterBtn->set_active(false);
  stv::SceneObject& unlock = b.object("UnlockPanel", &canvas, false);
  stats.UnlockPanel = unlock;
  b.text("UnlockText", unlock, "Watch an advert to unlock this vehicle");
  stats_button(b, "UnlockThroughADBtn", unlock, stats, "UnlockThroughAD");
  stats.ChangePetBtn = stats_button(b, "ChangePetBtn", canvas, stats, "ChangePet").object();
  stats.ChangePetBtn->set_active(false);
  stv::SceneObject& banner = b.object("PetName", &canvas, false);
  stats.PetName = banner;
  stats.Name = b.text("_Name", banner);
}

// The thrown ball: small, light and quick to come to rest.
stv::SceneObject& make_ball(stv::Engine& e) {
  stv::SceneObject& ball = e.create_object("Ball");
  auto& body = ball.add_component<stv::RigidBody>();
  body.set_mass(0.4f);
  body.drag = 0.8f;
  ball.add_component<stv::SphereCollider>().set_radius(0.12f);
  return ball;
}

// One motion for whichever pet is the companion: the pets' models ride on it, so the throw button has one
// pet to ask, and the companion rides hidden with the character while it drives.
dogController& build_companion(GameplayBuild& b, stv::SceneObject& character) {
  stv::SceneObject& o = b.object("Dog", &character);
  o.transform().set_local_position({2, 1, 2});
  auto& dog = o.add_component<dogController>();
  dog.player = character;
  dog.playerAnim = character.add_component<stv::Animator>();
  dog.dogAnimator = o.add_component<stv::Animator>();
  dog.dogSound = o.add_component<stv::AudioSource>();
  dog.dogSound->clip = {"Bark", 0.6f};
  dog.ballPrefab = {"Ball", make_ball};
  b.button("ballThrowingBtn", *b.gc.TpsCanvas, {}).on_click.add_persistent(dog, "ballThrowing");
  return dog;
}

void build_pets(GameplayBuild& b, CharStats& stats) {
  const PetsContent& pets = b.content.pets;
  stv::SceneObject& character = *b.gc.CharPlayer;
  stv::SceneObject& canvas = *b.gc.TpsCanvas;
  stv::SceneObject& dog = build_companion(b, character).object();
  for (size_t i = 0; i < pets.pets.size(); ++i) {
    const PetContent& pet = pets.pets[i];
    const bool companion = static_cast<int>(i) == pets.companion;
    const std::string n = std::to_string(i);
    stv::SceneObject& follower = b.object("Pets" + n, &dog, companion);
    stats.Pets.push_back(follower);
    stv::SceneObject& placed = b.posed("DemoPets" + n, pet.world);
    placed.set_tag("Pet");
    placed.set_active(!companion);
    auto& body = placed.add_component<stv::SphereCollider>();
    body.set_center({0, 0.4f, 0});
    body.set_radius(0.4f);
    placed.add_component<DogId>().ID = static_cast<int>(i);
    stats.DemoPets.push_back(placed);
    stats.Pets_btn.push_back(b.object("Pets_btn" + n, &canvas, companion));
    stats.PetsNames.push_back(pet.name);
  }
}

}  // namespace

void build_gameplay_character(GameplayBuild& b) {
  stv::SceneObject& character = *b.gc.CharPlayer;
  auto& reach = character.add_component<stv::SphereCollider>();
  reach.set_center({0, 0.9f, 0});
  reach.set_radius(kReach);
  reach.set_trigger(true);
  auto& stats = character.add_component<CharStats>();
  stats.Camera = b.gc.Rcc_cam->get_component<stv::ChaseCamera>();
  if (stv::SceneObject* shake = b.gc.Rcc_cam->find_child("StressReceiver1"))
    stats.StressReceiver1 = shake->get_component<StressReceiver>();
  build_prompts(b, stats);
  build_pets(b, stats);
}
