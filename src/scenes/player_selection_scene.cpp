// The showroom: the vehicles of content/vehicles.json in showroom order on a turntable, the camera and
// its default place, and the interface of the selection with its bars, offers, balances and loading screen.
#include "camera/my_camera.hpp"
#include "camera/readouts.hpp"
#include "menus/player_selection.hpp"
#include "platform/engine/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/image.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/scene_setting.hpp"

namespace {

// Vehicles that a tap on the showroom camera may select stand on this layer.
constexpr int kShowroomVehicleLayer = 8;
// Aimed by build_vehicles at a point one unit above the floor at the turntable's centre.
const stv::Vec3 kCameraPlace{0, 2.5f, -8};

// Index i ties three lists together: the showroom entry, the gameplay entry that supplies the
// size, and the slot in selection.Players. The loop is bounded by the showroom list alone, so the
// gameplay list must be at least as long and in the same order.
void build_vehicles(MenuBuild& b, PlayerSelection& selection) {
  const VehiclesContent& vehicles = b.content.vehicles;
  stv::SceneObject& stage = b.object("Showroom");
  for (size_t i = 0; i < vehicles.showroom.size(); ++i) {
    const ShowroomVehicle& v = vehicles.showroom[i];
    // All the models stand on the same spot, so they are built inactive; otherwise they would show
    // inside one another.
    stv::SceneObject& model = b.object("Players" + std::to_string(i), &stage, false);
    model.set_tag("Player");
    model.set_layer(kShowroomVehicleLayer);
    const stv::Vec3 size = vehicles.gameplay[i].size;
    // Raised by half its height so that a box centred on the object rests on the floor: a vehicle
    // 1.6 high sits at y = 0.8 and spans 0 to 1.6.
    model.transform().set_local_position({0, size.y / 2, 0});
    model.add_component<stv::BoxCollider>().set_size(size);
    selection.Players.push_back({.playerID = v.playerID,
                                 .PlayerObject = model,
                                 .Speed = v.Speed,
                                 .Health = v.Health,
                                 .Acceleration = v.Acceleration,
                                 .Locked = v.Locked,
                                 .UnlockThroughGems = v.UnlockThroughGems,
                                 .UnlockThroughWatchVideo = v.UnlockThroughWatchVideo,
                                 .UnlockThroughCoins = v.UnlockThroughCoins,
                                 .CoinsPrice = v.CoinsPrice});
  }
  stv::SceneObject& camera = b.object("mainCamera");
  camera.transform().set_position(kCameraPlace);
  // Aimed before the default place is recorded below, because that copies this rotation as well as
  // the position.
  camera.transform().look_at({0, 1, 0});
  // It orbits the turntable; a tap on a vehicle glides it over to that one.
  camera.set_tag(stv::Camera::kMainTag);
  camera.add_component<stv::Camera>();
  // Clicks arrive after the frame's physics steps: taps are read in the frame.
  camera.add_component<MyCamera>().RaysCaster.Frame = everyFrameOptions::PerFrame;
  selection.mainCamera = camera;
  stv::SceneObject& home = b.object("cameraDefaultPosition");
  // Read back from the camera rather than from kCameraPlace, so a change to the camera's place or
  // aim carries over to the default.
  home.transform().set_position_and_rotation(camera.transform().position(), camera.transform().rotation());
  selection.cameraDefaultPosition = home;
}

stv::Image& bar(MenuBuild& b, const char* name, stv::SceneObject& parent) {
  auto& image = b.object(name, &parent).add_component<stv::Image>();
  image.set_fill_amount(0);
  return image;
}

void build_interface(MenuBuild& b, PlayerSelection& selection) {
  Selection_Elements& ui = selection.Selection_UI;
  stv::SceneObject& canvas = b.object("Canvas");
  b.balance_displays(canvas);
  stv::Text& name = b.text("VehicleName", canvas);
  auto& naming = name.object().add_component<ShowroomVehicleName>();
  naming.text = name;
  // Names go in by gameplay index, which build_vehicles also uses for Players, so one index finds
  // both a vehicle and its name.
  for (const GameplayVehicle& v : b.content.vehicles.gameplay) naming.names.push_back(v.CarName);
  ui.Speed_Bar = bar(b, "Speed_Bar", canvas);
  ui.Handling_Bar = bar(b, "Handling_Bar", canvas);
  ui.Acceleration_Bar = bar(b, "Acceleration_Bar", canvas);
  ui.PlayBtn = b.button("PlayBtn", canvas, "Play", {{selection, "PlayLevel"}});
  ui.NextBtn = b.button("NextBtn", canvas, ">", {{selection, "Next"}}).object();
  ui.PrevBtn = b.button("PrevBtn", canvas, "<", {{selection, "Previous"}}).object();
  // The price text is a child of this object, so hiding the object hides the figure with it.
  stv::SceneObject& price = b.object("priceObject", &canvas);
  ui.priceObject = price;
  ui.playerPrice = b.text("playerPrice", price, "0");
  // Both buy buttons make the same call without an argument, so the call itself does not say which
  // currency was pressed.
  ui.BuyButton = b.button("BuyButton", canvas, "Buy with coins", {{selection, "buyPlayer"}});
  ui.buywithGems = b.button("buywithGems", canvas, "Buy with gems", {{selection, "buyPlayer"}});
  ui.buywithWatchVideo = b.button("buywithWatchVideo", canvas, "Watch a video", {{selection, "WatchVideo"}});
  ui.customizedButton =
      b.button("customizedButton", canvas, "Customise", {{selection, "cutmizationActive"}}).object();
  // The flag must already be copied from the settings. The button is created and bound even when
  // customisation is off, so the field is filled either way.
  ui.customizedButton->set_active(selection.ifCustomization);
  b.button("BackBtn", canvas, "Back", {{selection, "BackBtn"}});
  ui.LoadingScreen = b.loading_screen(canvas);
}

}  // namespace

void build_player_selection_scene(stv::Engine& engine, const GameContent& content) {
  const ScenesContent::PlayerSelection& settings = content.scenes.player_selection;
  MenuBuild b{engine, content};
  auto& selection = b.object("PlayerSelection").add_component<PlayerSelection>();
  // The settings go in before the interface is built, since build_interface reads ifCustomization.
  selection.PreviousScene =
      scene_setting(engine, settings.PreviousScene, "PlayerSelection.PreviousScene", Scenes::MainMenu);
  selection.NextScene =
      scene_setting(engine, settings.NextScene, "PlayerSelection.NextScene", Scenes::LevelSelection);
  selection.ifCustomization = settings.ifCustomization;
  build_vehicles(b, selection);
  build_interface(b, selection);
}
