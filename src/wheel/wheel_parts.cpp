/*
 * Links the wheel's colliders to its controller. A segment is identified by its position among its
 * parent's children: that index picks the prize it prints and is what it reports when its trigger
 * is entered. Pins ask the controller for a tick on each collision.
 */
#include "wheel/wheel_parts.hpp"

#include "wheel/fortune_wheel.hpp"
#include "wheel/fortune_wheel_config.hpp"

namespace {

// The child order must match the prize table: the third child shows prizes[2]. An object without a
// parent counts as index 0.
int sibling_index(const stv::SceneObject& o) {
  const stv::SceneObject* parent = o.parent();
  if (!parent) return 0;
  const auto& siblings = parent->children();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == &o) return static_cast<int>(i);
  return 0;
}

}  // namespace

void DotForSound::start() {
  if (!pointSprite) pointSprite = get_component<stv::SpriteRenderer>();
}

void DotForSound::on_collision_enter_2d(const stv::Collision2D&) {
  if (FortuneWheel* wheel = FortuneWheel::Instance()) wheel->PlayHitClip();
}

void WheelPart::start() {
  myIndex = sibling_index(object());
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance();
  // A segment beyond the end of the table keeps the text it already has.
  if (stv::Text* text = valueText.get(); text && config && myIndex < static_cast<int>(config->prizes.size()))
    text->text = std::to_string(config->prizes[myIndex]);
}

void WheelPart::on_trigger_enter_2d(stv::Collider2D&) {
  // Looks the index up afresh, so the report follows the current child order even if myIndex is
  // outdated.
  if (FortuneWheel* wheel = FortuneWheel::Instance()) wheel->SelectedReward(sibling_index(object()));
}

void WheelPart::describe(stv::TypeBuilder<WheelPart>& t) {
  t.field("myIndex", &WheelPart::myIndex);
}

void SetSortOrder::start() {
  if (auto* sprite = get_component<stv::SpriteRenderer>()) sprite->sorting_order = layerID;
}

void SetSortOrder::describe(stv::TypeBuilder<SetSortOrder>& t) {
  t.field("layerID", &SetSortOrder::layerID);
}
