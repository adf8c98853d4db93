// Decorative motion: a spin about the vertical axis that keeps the object's tilt, a horizontally
// scrolling texture, and a constant drift through the world.
#pragma once

#include "platform/engine/engine.hpp"

class RendererMaterials;

class Rotate : public stv::Component {
 public:
  static constexpr float kDegreesPerSecond = 100;

  stv::Vec3 angle;  // Euler angles, degrees

  void start() override;
  void update() override;

  static void describe(stv::TypeBuilder<Rotate>& t);
};

class Offset : public stv::Component {
 public:
  float scrollSpeed = 0.5f;  // texture widths per second
  stv::Ref<RendererMaterials> rend;
  int Material = 0;

  void start() override;
  void update() override;

  static void describe(stv::TypeBuilder<Offset>& t);
};

class Movement : public stv::Component {
 public:
  stv::Vec3 movementVector;  // world units per second

  void update() override;

  static void describe(stv::TypeBuilder<Movement>& t);
};
