// Small interface behaviours: a message that hides itself, an object that hides the HUD while it is
// shown, and a paint-colour button.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "vehicle/renderer_materials.hpp"

namespace stv {
class CanvasGroup;
}

class AutoOff : public stv::Component {
 public:
  static constexpr double kShownFor = 1.5;

  void on_enable() override;

  void Off();

  static void describe(stv::TypeBuilder<AutoOff>& t);
};

class HudControl : public stv::Component {
 public:
  stv::Ref<stv::CanvasGroup> Canvs;

  void on_enable() override;
  void on_disable() override;
};

class Buttons : public stv::Component {
 public:
  ::Material Mat;
  std::vector<stv::Ref<stv::SceneObject>> PaintObject;

  void start() override;

  void Onclick();

  static void describe(stv::TypeBuilder<Buttons>& t);
};
