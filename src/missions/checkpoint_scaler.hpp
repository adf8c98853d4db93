// A checkpoint marker that grows and rises as the player moves away from it, so it stays visible from
// afar: its scale and height follow the distance to the driven vehicle or the walking camera.
#pragma once

#include "platform/engine/engine.hpp"

class CheckpointScaler : public stv::Component {
 public:
  stv::Ref<stv::SceneObject> target;  // chosen every frame
  float minDistance = 1;
  float maxDistance = 10;
  float minScale = 0.5f;
  float maxScale = 2;
  float minYPosition = 0;
  float maxYPosition = 5;

  void update() override;

  // Where between the two distances `d` lies, 0 to 1. Equal distances make a step at that distance.
  float progress(float d) const;

  static void describe(stv::TypeBuilder<CheckpointScaler>& t);

 private:
  stv::SceneObject* choose_target() const;
};
