/*
 * Decides whether a widget takes a click and words the reason. Checks run from the object to the
 * widget to its enclosing groups, and the first failure is the one reported.
 */
#include "platform/ui/selectable.hpp"

#include "platform/engine/scene_object.hpp"
#include "platform/ui/canvas_group.hpp"

namespace stv {

const char* refusal_text(ClickRefusal r) {
  switch (r) {
    case ClickRefusal::None:
      return "taken";
    case ClickRefusal::Gone:
      return "object destroyed";
    case ClickRefusal::NoButton:
      return "no button";
    case ClickRefusal::Inactive:
      return "not active in the hierarchy";
    case ClickRefusal::Disabled:
      return "button disabled";
    case ClickRefusal::NotInteractable:
      return "button not interactable";
    case ClickRefusal::GroupNotInteractable:
      return "canvas group not interactable";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

ClickRefusal selectable_refusal(const Component& widget, bool interactable) {
  const SceneObject& o = widget.object();
  if (!o.active_in_hierarchy()) return ClickRefusal::Inactive;
  if (!widget.enabled()) return ClickRefusal::Disabled;
  if (!interactable) return ClickRefusal::NotInteractable;
  // Starts at the widget's own object and climbs to the root. One enabled group that is off
  // refuses the click, even if a nearer group is interactable; disabled groups have no say.
  for (const SceneObject* p = &o; p; p = p->parent())
    for (const CanvasGroup* g : p->get_components<CanvasGroup>())
      if (g->enabled() && !g->interactable) return ClickRefusal::GroupNotInteractable;
  return ClickRefusal::None;
}

}  // namespace stv
