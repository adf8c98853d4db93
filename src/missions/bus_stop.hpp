// Bus stops: a stop object with a stop area, a trigger volume that recognises a proper stop (the player's
// vehicle in a small box at its centre, at right angles to its forward axis, nearly at rest), brakes the
// vehicle while it is inside, and shows a bobbing marker while the area is open.
#pragma once

#include <vector>

#include "core/multicast.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/math.hpp"
#include "vehicle/renderer_materials.hpp"

class BusStopAreaScript;

class BusStopScript : public stv::Component {
 public:
  stv::Ref<stv::SceneObject> startPoint;
  bool enabled = true;
  int id = 0;
  stv::Ref<BusStopAreaScript> area;
  // Raised for each stop an enabled stop hears of: the hook for whatever runs a route along the stops.
  Multicast stopped;

  void awake() override;
  void StopDetected(BusStopAreaScript& reporting);

  static void describe(stv::TypeBuilder<BusStopScript>& t);
};

class BusStopAreaScript : public stv::Component {
 public:
  static constexpr const char* kMarker = "BusStopMarker";
  static constexpr const char* kPad = "Cube";
  static constexpr const char* kPadColor = "_Color";
  static constexpr float kAtRest = 0.001f;

  stv::Vec2 tolarance;  // half-size of the centre box: x along world x, y along world z
  float maxSpeed = 0;
  float areaFriction = 0;
  float tolaranceAreaFriction = 0;
  float angleDifferenceTolarance = 0;
  bool showOnEnter = false;
  stv::Color entercolor, exitcolor;
  stv::Ref<RendererMaterials> mr;
  bool disabled = true;
  bool closed = true;
  bool marketEnabled = false;
  float markerEffectDirection = 1;
  float markerEffectHeight = 0;
  float markerEffectSpeed = 0;
  stv::Vec3 markerCurrent;
  stv::Ref<stv::SceneObject> markerTransform;
  stv::Ref<stv::SceneObject> Cube;
  std::vector<stv::Ref<stv::SceneObject>> Guides;
  bool converted = false;

  // Whether a heading (Euler y, degrees) is at right angles to an area's, facing either way.
  static bool across(float vehicle_yaw, float area_yaw, float tolerance);

  void awake() override;
  void on_enable() override { show_guides(true); }
  void on_disable() override { show_guides(false); }
  void update() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_stay(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  void Activate();
  void Deactivate();
  void enableMarker();
  void disableMarker();
  void StopDetected();

  static void describe(stv::TypeBuilder<BusStopAreaScript>& t);

 private:
  void show_guides(bool shown);
  void paint_pad(stv::Color color);
  void show_mesh(bool shown);
};
