// The 3D part of a frame, read from the scene model: the view of the scene's active camera, and a lit
// solid for every shape an active object shows (its enabled colliders, the wheels of its vehicle, the
// markers its look gives it) within the camera's draw distance.
#pragma once

#include "platform/render/draw_list.hpp"
#include "platform/render/world_look.hpp"

namespace stv {

class Engine;

// Fills out.view, out.solids and out.meshes; leaves out.overlay and out.screen alone. The camera is the
// main camera (Camera::main), else the first enabled camera on an active object; without one the view
// keeps its place and no solid is drawn. Shadows are on when the scene's first light casts them and the
// quality tier is above low.
//
// out.meshes is kept from frame to frame as a cache: a mesh collider's triangles are copied once and
// reused while the collider keeps that mesh, and meshes no solid uses any more are dropped. Keep one
// DrawList for the whole session and clear only its overlay, so steady frames allocate nothing.
void collect_world(const Engine& engine, const WorldLook& look, DrawList& out);

}  // namespace stv
