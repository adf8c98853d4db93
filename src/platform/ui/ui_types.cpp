/*
 * Fills the shared type registry with the UI component types, pairing each C++ type with a string
 * name. A further widget type needs both its include above and an add line below. Besides the
 * canvas widgets the list takes in IndicatorSystem, SpriteRenderer and ActiveSwitch.
 */
#include "platform/ui/ui_types.hpp"

#include "platform/engine/registry.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/ui/active_switch.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/indicator_system.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/sprite_renderer.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_particles.hpp"

namespace stv {

void register_ui_types() {
  Registry& r = registry();
  // The strings are independent of the C++ names, so renaming a class leaves its registered name
  // unchanged.
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<Scrollbar>("Scrollbar");
  r.add<Toggle>("Toggle");
  r.add<Canvas>("Canvas");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<UiParticles>("UiParticles");
  r.add<RectLayout>("RectLayout");
  r.add<EventTrigger>("EventTrigger");
  r.add<IndicatorSystem>("IndicatorSystem");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<ActiveSwitch>("ActiveSwitch");
}

}  // namespace stv
