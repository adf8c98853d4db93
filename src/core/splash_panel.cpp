#include "core/splash_panel.hpp"

#include <string>

#include "core/save_keys.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/services/application.hpp"

namespace {

// NOS, jump boosts and a free spin, once per installation: "OnceOne" remembers that it happened.
void grant_first_launch_supplies() {
  if (SaveKeys::OnceOne.exists()) return;
  // Set, not added: the grant is what a first launch holds.
  constexpr PayReason why{"SplashPanel.start"};
  SaveKeys::NOS.add(2 - SaveKeys::NOS.get(), why);
  SaveKeys::JumpCar.add(2 - SaveKeys::JumpCar.get(), why);
  SaveKeys::SpinAvail.add(1 - SaveKeys::SpinAvail.get(), why);
  SaveKeys::OnceOne.set(1);
}

}  // namespace

void SplashPanel::start() {
  engine().service<stv::Application>().set_sleep_timeout(stv::Application::kNeverSleep);
  start_routine(changeScene());
  grant_first_launch_supplies();
}

stv::Routine SplashPanel::changeScene() {
  co_await stv::seconds(time);
  engine().scenes().load_scene(scene_name(NextScene));
}

void SplashPanel::describe(stv::TypeBuilder<SplashPanel>& t) {
  t.field("time", &SplashPanel::time)
      .property<std::string>(
          "NextScene", [](const SplashPanel& s) { return std::string(scene_name(s.NextScene)); },
          [](SplashPanel& s, std::string name) {
            // An unknown name leaves NextScene at its former value.
            if (auto scene = scene_from_name(name)) {
              s.NextScene = *scene;
            } else {
              s.engine().log().error("SplashPanel.NextScene: '" + name + "' is not a scene name.");
            }
          });
}
