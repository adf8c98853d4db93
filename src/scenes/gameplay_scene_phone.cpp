// The in-game phone: a phone button on both HUDs opens its main screen, whose car page calls the content's
// phone vehicles and whose pet page changes the companion; the "no room here" message hides itself.
#include "camera/interface_scripts.hpp"
#include "menus/cash_update.hpp"
#include "platform/ui/active_switch.hpp"
#include "platform/ui/button.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "vehicle/char_stats.hpp"
#include "vehicle/phone_manager.hpp"

namespace {

// Makes a hidden page with the ActiveSwitch that opens looks up. A page given to opens must
// therefore come from here.
stv::SceneObject& page(GameplayBuild& b, const char* name, stv::SceneObject& phone) {
  stv::SceneObject& o = b.object(name, &phone, false);
  o.add_component<stv::ActiveSwitch>();
  return o;
}

// A button that shows (or hides) the pages given, in order.
void opens(stv::Button& button, std::initializer_list<std::pair<stv::SceneObject*, bool>> pages) {
  // Each pair adds one listener with its state bound to it, so one click can hide a page and show
  // another.
  for (const auto& [o, on] : pages)
    button.on_click.add_persistent(o->get_component<stv::ActiveSwitch>(), "SetActive", on);
}

// A slot is a position in the phone's list, not a vehicle number. If the list is {4, 1}, slot 0
// offers vehicles[4], yet its button passes 0 to CarClicked. The products are added in slot order
// to match, and the list's entries must be valid indices, since none is checked here.
void car_page(GameplayBuild& b, PhoneManager& phone, stv::SceneObject& panel) {
  const std::vector<GameplayVehicle>& vehicles = b.content.vehicles.gameplay;
  for (size_t slot = 0; slot < b.content.vehicles.phone.size(); ++slot) {
    // Taken as a copy, which the lambda below copies again, so the product can still be built once
    // this function has returned.
    const GameplayVehicle v = vehicles[static_cast<size_t>(b.content.vehicles.phone[slot])];
    const std::string name = "Phone" + v.CarName;
    phone.products.push_back({name, [v, name](stv::Engine& e) -> stv::SceneObject& {
                                return build_player_vehicle(e, v, name, {});
                              }});
    auto& button = b.object("Car" + std::to_string(slot), &panel).add_component<stv::Button>();
    button.on_click.add_persistent(phone, "CarClicked", static_cast<int>(slot));
    b.text("Caption", button.object(), v.CarName);
  }
}

void pet_page(GameplayBuild& b, CharStats& character, stv::SceneObject& panel) {
  for (size_t i = 0; i < b.content.pets.pets.size(); ++i) {
    auto& button = b.object("Pet" + std::to_string(i), &panel).add_component<stv::Button>();
    // The argument is the pet's index in the content, so reordering the pets changes what each
    // button asks for.
    button.on_click.add_persistent(character, "ChangePetMobile", static_cast<int>(i));
    b.text("Caption", button.object(), b.content.pets.pets[i].name);
  }
}

}  // namespace

// The phone hangs from the canvas above both HUDs, so it does not vanish when one of them is
// hidden. The HUD and the character must already exist, as both are dereferenced here.
void build_gameplay_phone(GameplayBuild& b) {
  GameController& gc = b.gc;
  stv::SceneObject& hud = *gc.TpsCanvas->parent();
  auto& phone = b.object("PhoneManager").add_component<PhoneManager>();
  stv::SceneObject& screen = page(b, "pHONE", hud);
  stv::SceneObject& main_screen = page(b, "mainScreen", screen);
  stv::SceneObject& cars = page(b, "CarPanel", screen);
  stv::SceneObject& pets = page(b, "PetPanel", screen);
  phone.phone_frame = screen;
  phone.mainScreen = main_screen;
  phone.CarPanel = cars;
  phone.PetPanel = pets;
  // A child of the phone's frame rather than of a page, so it can show whichever page is open.
  stv::SceneObject& no_room = b.object("ChangePostion", &screen, false);
  no_room.add_component<AutoOff>();
  b.text("ChangePostionText", no_room, "No room for a vehicle here: move to an open place");
  phone.ChangePostion = no_room;
  // What the player has to spend, on every page.
  stv::Text& coins = b.text("PhoneCash", screen, "0");
  auto& coin_display = coins.object().add_component<CashUpdate>();
  coin_display.CashText = coins;
  coin_display.cash = true;
  phone.transformToInstantiateProduct = gc.TpsSp;

  CharStats& character = *gc.CharPlayer->get_component<CharStats>();
  character.pHONE = screen;
  for (stv::SceneObject* canvas : {gc.TpsCanvas.get(), gc.RccCanvas.get()}) {
    auto& open = b.object("PhoneBtn", canvas).add_component<stv::Button>();
    // Resets every page as well as showing the phone, so it opens on the main screen whatever was
    // open before.
    opens(open, {{&screen, true}, {&main_screen, true}, {&cars, false}, {&pets, false}});
    // A balance display keeps its text while hidden: the phone reads it afresh when it opens.
    open.on_click.add_persistent(*screen.find_child("PhoneCash")->get_component<CashUpdate>(), "updateCash");
  }
  opens(b.object("CarsBtn", &main_screen).add_component<stv::Button>(),
        {{&main_screen, false}, {&cars, true}});
  opens(b.object("PetsBtn", &main_screen).add_component<stv::Button>(),
        {{&main_screen, false}, {&pets, true}});
  // Closing hides only the frame. The pages keep their own states, which is why the open buttons
  // set them again.
  opens(b.object("PhoneCloseBtn", &screen).add_component<stv::Button>(), {{&screen, false}});
  car_page(b, phone, cars);
  pet_page(b, character, pets);
}
