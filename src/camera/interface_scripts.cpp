/*
 * Three independent components driven by being shown, hidden or clicked. The first switches its
 * object off after a delay, the second changes the HUD's opacity as it is enabled and disabled,
 * and the third puts its material on a list of objects.
 */
#include "camera/interface_scripts.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"

void AutoOff::on_enable() {
  // Shown again before it went: the 1.5 s count from this showing.
  cancel_invoke(&AutoOff::Off);
  invoke(&AutoOff::Off, kShownFor);
}

void AutoOff::Off() {
  object().set_active(false);
}

void AutoOff::describe(stv::TypeBuilder<AutoOff>& t) {
  t.op("Off", &AutoOff::Off);
}

void HudControl::on_enable() {
  if (stv::CanvasGroup* hud = Canvs.get()) hud->set_alpha(0);
}

void HudControl::on_disable() {
  stv::CanvasGroup* hud = Canvs.get();
  if (!hud) return;
  // Another hider of the same HUD still shown keeps it hidden.
  for (const HudControl* other : engine().find_objects_of_type<HudControl>())
    if (other != this && other->is_active_and_enabled() && other->Canvs.get() == hud) return;
  hud->set_alpha(1);
}

void Buttons::start() {
  if (stv::Button* button = get_component<stv::Button>())
    button->on_click.add_listener([self = stv::Ref<Buttons>(this)](const stv::Value&) {
      if (Buttons* b = self.get()) b->Onclick();
    });
}

void Buttons::Onclick() {
  for (const stv::Ref<stv::SceneObject>& ref : PaintObject) {
    stv::SceneObject* o = ref.get();
    RendererMaterials* renderer = o ? o->get_component<RendererMaterials>() : nullptr;
    if (!renderer) continue;
    // Only the first material slot is painted; an empty list gains one, and the other slots keep
    // theirs.
    if (renderer->materials.empty())
      renderer->materials.push_back(Mat);
    else
      renderer->materials.front() = Mat;
  }
}

void Buttons::describe(stv::TypeBuilder<Buttons>& t) {
  t.op("Onclick", &Buttons::Onclick);
}
