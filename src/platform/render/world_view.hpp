// The 3D part of a frame, read from the scene model: the view of the scene's active camera, and a lit
// solid for every shape an active object shows (its enabled colliders, the wheels of its vehicle, the
// markers its look gives it) within the camera's draw distance.
#pragma once

#include "platform/render/chase_view.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/scenery.hpp"
#include "platform/render/world_look.hpp"

namespace stv {

class Camera;
class Engine;

// Fills out.view, out.solids and out.meshes; leaves out.overlay and out.screen alone. The camera is the
// main camera (Camera::main), else the first enabled camera on an active object; without one the view
// keeps its place and no solid is drawn. Shadows are on when the scene's first light casts them and the
// quality tier is above low.
//
// out.meshes is kept from frame to frame as a cache: a mesh collider's triangles are copied once and
// reused while the collider keeps that mesh, and meshes no solid uses any more are dropped. Keep one
// DrawList for the whole session and clear only its overlay, so steady frames allocate nothing.
// Returns the camera the view is from, or null.
const Camera* collect_world(const Engine& engine, const WorldLook& look, DrawList& out);

// The world as the desktop player shows it, frame after frame: collect_world, then the chase view in place
// of a chase camera's own place, then the scenery beside the roads (made once per scene). Keep one for the
// session, with one DrawList; steady frames allocate nothing.
class WorldView {
 public:
  void collect(const Engine& engine, const WorldLook& look, DrawList& out);
  const Scenery& scenery() const { return scenery_; }

 private:
  ChaseView chase_;
  Scenery scenery_;
};

}  // namespace stv
