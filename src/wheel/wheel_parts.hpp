// The wheel's small parts: the segments that report themselves under the pointer and print their value,
// the pins that tick against the pointer, the lights of the rim and the sprites' sorting order.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/sprite_renderer.hpp"
#include "platform/ui/text.hpp"

class DotForSound : public stv::Component {
 public:
  stv::Ref<stv::SpriteRenderer> pointSprite;

  void start() override;
  void on_collision_enter_2d(const stv::Collision2D&) override;
};

class DotLight : public stv::Component {
 public:
  stv::Ref<stv::SpriteRenderer> spRend;
};

class WheelPart : public stv::Component {
 public:
  stv::Ref<stv::SpriteRenderer> spRend;
  stv::Ref<stv::Text> valueText;
  std::vector<stv::Ref<DotForSound>> pointCollider;
  int myIndex = 0;

  void start() override;
  void on_trigger_enter_2d(stv::Collider2D&) override;

  static void describe(stv::TypeBuilder<WheelPart>& t);
};

class SetSortOrder : public stv::Component {
 public:
  int layerID = 8;

  void start() override;

  static void describe(stv::TypeBuilder<SetSortOrder>& t);
};
