// What the menu scenes (main menu, showroom, level grid) are built from. Objects are named after the
// component fields that hold them; a button bound to one operation is named after it, then "Btn".
#pragma once

#include <initializer_list>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/engine/value.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/content.hpp"

struct MenuBuild {
  // One bound call of a button: an operation of the target, with its fixed argument if it takes one.
  struct Call {
    stv::Component& target;
    const char* op;
    stv::Value arg{};
  };

  stv::Engine& engine;
  const GameContent& content;

  stv::SceneObject& object(const std::string& name, stv::SceneObject* parent = nullptr, bool active = true);
  stv::Text& text(const std::string& name, stv::SceneObject& parent, std::string shown = "");
  // A button with a "Caption" text, bound to the calls in order.
  stv::Button& button(const std::string& name, stv::SceneObject& parent, std::string caption,
                      std::initializer_list<Call> calls);
  // A hidden loading screen; the main menu's variant asks for an interstitial half way.
  stv::SceneObject& loading_screen(stv::SceneObject& parent, bool main_menu = false);
  // "CashText" and "GemsText", each following its balance.
  void balance_displays(stv::SceneObject& parent);
};
