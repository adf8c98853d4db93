// Every button of every scene, as built from the shipped content, is bound: each call it makes has a live
// target whose type has the operation, with an argument of the kind the operation takes, a shown button
// does something, and a click reaches its operations without a skipped call or an error line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_state.hpp"
#include "core/save_keys.hpp"
#include "core/scenes.hpp"
#include "platform/engine/registry.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/ui/button.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/scene_list.hpp"
#include "support/shipped_content.hpp"

namespace {

GameContent shipped_content() {
  return load_game_content(test_support::shipped_content_dir());
}

// What is wrong with the calls of one button; empty when nothing is.
std::string binding_problems(const stv::Button& button) {
  const std::string where = "\"" + button.object().path() + "\"";
  const auto& calls = button.on_click.persistent_calls();
  // A hidden panel's owner may bind its buttons only when it first becomes active.
  if (calls.empty() && button.on_click.listener_count() == 0 && button.object().active_in_hierarchy())
    return where + " is shown and does nothing\n";
  std::string out;
  for (const stv::EventList::Call& c : calls) {
    const stv::Component* target = c.target.get();
    if (!target) {
      out += where + " calls " + c.op + " on an object that is gone\n";
      continue;
    }
    const stv::TypeInfo* type = target->type();
    const stv::OpInfo* op = type ? type->find_op(c.op) : nullptr;
    if (!op)
      out += where + " calls " + c.op + ", which " + (type ? type->name : "its unregistered target") +
             " does not have\n";
    else if (!c.dynamic && op->arg != stv::kind_of(c.arg))
      out += where + " gives " + c.op + " " + stv::kind_name(stv::kind_of(c.arg)) + ", it takes " +
             stv::kind_name(op->arg) + "\n";
  }
  return out;
}

// Clicks every button once from inside a frame, where a player's click lands: a scene a click loads, and
// what it destroys, wait for the end of the frame.
// A scene switch at the end of that frame may take the clicker with it: it reports through `clicked`.
class ClickEveryButton : public stv::Component {
 public:
  std::vector<stv::Ref<stv::Button>> buttons;
  size_t* clicked = nullptr;
  void update() override {
    for (const auto& ref : std::exchange(buttons, {}))
      if (stv::Button* b = ref.get()) {
        b->on_click.invoke();
        ++*clicked;
      }
  }
};

TEST(SceneButtons, EveryButtonOfEverySceneReachesAnOperationThatExists) {
  const GameContent content = shipped_content();
  struct Case {
    Scenes scene;
    size_t at_least;  // buttons the scene is known to hold
  };
  const Case cases[] = {{Scenes::Splash, 0},
                        {Scenes::MainMenu, 5},
                        {Scenes::PlayerSelection, 3},
                        {Scenes::LevelSelection, 3},
                        {Scenes::Gameplay, 20}};
  for (const Case& c : cases) {
    const std::string name(scene_name(c.scene));
    GameState game;
    register_scenes(game.engine, content);
    SaveKeys::selectedPlayer.set(2);
    game.engine.scenes().load_scene(name);
    game.frames(2);
    ASSERT_EQ(game.engine.scenes().active_scene_name(), name);

    std::string problems;
    const std::vector<stv::Button*> buttons = game.engine.find_objects_of_type<stv::Button>(true);
    for (const stv::Button* b : buttons) problems += binding_problems(*b);
    EXPECT_EQ(problems, "") << name;
    EXPECT_GE(buttons.size(), c.at_least) << name;
    if (buttons.empty()) continue;

    size_t clicked = 0;
    auto& clicker = game.engine.create_object("ClickEveryButton").add_component<ClickEveryButton>();
    clicker.clicked = &clicked;
    for (stv::Button* b : buttons) clicker.buttons.emplace_back(*b);
    game.frames(1);
    EXPECT_EQ(clicked, buttons.size()) << name << ": not every click ran";
    EXPECT_EQ(game.log_count("Event call skipped"), 0) << name;
    EXPECT_EQ(game.error_text(), "") << name;
  }
}

}  // namespace
