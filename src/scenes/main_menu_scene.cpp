// The main menu: play, settings (volume, control scheme, graphics quality), exit, free coins by
// advert, the link buttons, the balances and the loading screen into the showroom.
#include "camera/my_camera.hpp"
#include "menus/accessibility_setting.hpp"
#include "menus/graphic_setting.hpp"
#include "menus/main_menu.hpp"
#include "platform/engine/camera.hpp"
#include "platform/ui/active_switch.hpp"
#include "platform/ui/slider.hpp"
#include "scenes/menu_scene_parts.hpp"
#include "scenes/reward_panels.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/scene_setting.hpp"
#include "scenes/sound_manager_object.hpp"

namespace {

// A caption's position is the id its button passes to controlSet and the index of its glow, so
// reordering the captions changes which scheme each label selects.
constexpr const char* kSchemes[] = {"Buttons", "Steering wheel", "Tilt"};
constexpr const char* kQualities[] = {"Low", "Medium", "High"};

// Builds the hidden settings dialogue under the canvas and fills the fields of menu that point
// into it. The menu must already exist, because the slider and buttons here store it as the target
// of their calls.
void build_settings(MenuBuild& b, MainMenu& menu, stv::SceneObject& canvas) {
  stv::SceneObject& dialog = b.object("SettingDialogue", &canvas, false);
  // Button calls need a component as target, so the dialogue carries this switch to let its close
  // button deactivate it.
  auto& closer = dialog.add_component<stv::ActiveSwitch>();
  menu.SettingDialogue = dialog;

  menu.volumeSlider = b.object("volumeSlider", &dialog).add_component<stv::Slider>();
  menu.volumeSlider->on_value_changed.add_persistent(menu, "ChangeVolume");
  for (int id = 0; id < 3; ++id) {
    stv::Button& choice =
        b.button("controlSetBtn" + std::to_string(id), dialog, kSchemes[id], {{menu, "controlSet", id}});
    // The highlight is a child of its button and starts hidden: id 1 puts glow1 under
    // controlSetBtn1 and stores it in glow[1].
    menu.glow[static_cast<size_t>(id)] = b.object("glow" + std::to_string(id), &choice.object(), false);
  }

  stv::SceneObject& quality = b.object("GraphicSetting", &dialog);
  auto& graphics = quality.add_component<GraphicSetting>();
  for (int id = 0; id < 3; ++id) {
    // The operation has the same name as for the control schemes, but the target is graphics, so
    // id 2 here means "High", not "Tilt".
    stv::Button& choice = b.button("GraphicSettingBtn" + std::to_string(id), quality, kQualities[id],
                                   {{graphics, "controlSet", id}});
    graphics.GLOW[static_cast<size_t>(id)] = b.object("GLOW" + std::to_string(id), &choice.object(), false);
  }
  stv::SceneObject& access = b.object("AccessibilitySetting", &dialog);
  auto& settings = access.add_component<AccessibilitySetting>();
  // Each string is both the operation called on the settings component and the button's first
  // caption, so rewording one for display would also change the call.
  const char* ops[] = {"ColourSafe", "UiScale", "ToggleKeys", "ReducedShake"};
  for (size_t id = 0; id < std::size(ops); ++id) {
    stv::Button& choice =
        b.button("AccessibilityBtn" + std::to_string(id), access, ops[id], {{settings, ops[id]}});
    // Relies on MenuBuild::button naming its text child "Caption"; the result is dereferenced
    // without a check, so both names must change together.
    settings.captions[id] = choice.object().find_child("Caption")->get_component<stv::Text>();
  }
  b.button("SettingCloseBtn", dialog, "Close",
           {{menu, "Save"}, {menu, "HIDEMED"}, {closer, "SetActive", false}});
}

// Unlike the settings dialogue, cancelling here only hides the panel and calls nothing on the
// menu.
void build_exit_dialogue(MenuBuild& b, MainMenu& menu, stv::SceneObject& canvas) {
  stv::SceneObject& dialog = b.object("ExitDialogue", &canvas, false);
  auto& closer = dialog.add_component<stv::ActiveSwitch>();
  menu.ExitDialogue = dialog;
  b.text("ExitQuestion", dialog, "Leave the game?");
  b.button("ExitBtn", dialog, "Yes", {{menu, "Exit"}});
  b.button("ExitCancelBtn", dialog, "No", {{closer, "SetActive", false}});
}

}  // namespace

void build_main_menu_scene(stv::Engine& engine, const GameContent& content) {
  // Its own music singleton, for a start in this scene; after the splash this copy removes itself.
  build_sound_manager(engine);

  MenuBuild b{engine, content};
  auto& menu = b.object("MainMenu").add_component<MainMenu>();
  menu.NextScene = scene_setting(engine, content.scenes.main_menu.NextScene, "MainMenu.NextScene",
                                 Scenes::PlayerSelection);

  // The backdrop's camera drifts slowly around the point it looks at.
  stv::SceneObject& camera = b.object("Main Camera");
  camera.transform().set_position({0, 3, -10});
  // The aim is worked out from where the camera stands, so the position has to be set first.
  camera.transform().look_at({0, 1, 0});
  camera.set_tag(stv::Camera::kMainTag);
  camera.add_component<stv::Camera>();
  // Clicks arrive after the frame's physics steps: taps are read in the frame.
  camera.add_component<MyCamera>().RaysCaster.Frame = everyFrameOptions::PerFrame;

  stv::SceneObject& canvas = b.object("Canvas");
  b.balance_displays(canvas);
  b.button("PlayBtn", canvas, "Play", {{menu, "PlayBtn"}});
  // The argument is an explicit std::string because C++ converts a bare literal, being a pointer,
  // to bool more readily than to a string.
  b.button("SettingDialogueBtn", canvas, "Settings",
           {{menu, "DialogueOpen", std::string("SettingDialogue")}, {menu, "Load"}, {menu, "sHOWMED"}});
  b.button("ExitDialogueBtn", canvas, "Exit",
           {{menu, "DialogueOpen", std::string("ExitDialogue")}, {menu, "ShowaD"}});
  // The amount is caption text only; changing it here doesn't change what WatchVideo does.
  b.button("WatchVideoBtn", canvas, "500 free coins", {{menu, "WatchVideo"}});
  // An empty list simply adds no buttons.
  for (const LinkContent& link : content.scenes.main_menu.links)
    b.button(link.name, canvas, link.caption, {{menu, "openLink", link.link}});

  build_settings(b, menu, canvas);
  build_exit_dialogue(b, menu, canvas);
  menu.LoadingScreen = b.loading_screen(canvas, true);
  build_main_menu_rewards(engine, content);
}
