/*
 * Picks a quality tier from the device's memory and applies that tier's row of settings to
 * cameras, light and terrain. Enabling the component schedules the work after a short delay, and
 * the same method can be run again as a registered operation. A separate component sets draw
 * distances for single layers once, at start.
 */
#include "camera/graphs_control.hpp"

#include "platform/engine/camera.hpp"
#include "platform/engine/light.hpp"
#include "platform/engine/terrain.hpp"
#include "platform/services/device.hpp"

namespace {

struct TierLook {
  stv::LightShadows shadows;
  float pixel_error;
  int tree_distance;
  int billboard_distance;
  bool drawing;
};

// Indexed by tier, so there must be one row more than there are bounds in kTierBounds.
constexpr TierLook kTiers[] = {
    {stv::LightShadows::None, 200, 0, 0, false},
    {stv::LightShadows::None, 200, 0, 0, false},
    {stv::LightShadows::None, 200, 20, 20, false},
    {stv::LightShadows::Soft, 50, 200, 120, true},
};

constexpr int kTopTier = 3;
constexpr int kCameras = 2;

struct LayerCull {
  int layer;
  float distance;
};
constexpr LayerCull kLayerCulls[] = {{8, 150}, {14, 100}, {15, 400}, {16, 250}};

}  // namespace

void GraphsControl::on_enable() {
  invoke(&GraphsControl::SetCullDistanceLayerMask, kDelay);
}

// The bounds must rise, as the first one not exceeded wins: 3000 MB is over 2200 but within 3800
// and gives tier 1, exactly 4200 gives 2, and 6000 gives 3.
int GraphsControl::tier_for(int memory_mb) {
  int t = 0;
  for (int bound : kTierBounds) {
    if (memory_mb <= bound) return t;
    ++t;
  }
  return t;
}

void GraphsControl::SetCullDistanceLayerMask() {
  engine().log().plain("Culling");
  tier = tier_for(engine().service<stv::Device>().system_memory_mb());
  const TierLook& look = kTiers[tier];
  // Cam_Far is filled from outside and may be shorter than the tier table; the light and terrain
  // are still set in that case.
  if (static_cast<size_t>(tier) < Cam_Far.size()) {
    // Only the first two cameras in the list are changed.
    for (size_t i = 0; i < cam.size() && i < kCameras; ++i)
      if (stv::Camera* c = cam[i].get()) c->far_clip = Cam_Far[static_cast<size_t>(tier)];
  } else {
    engine().log().error("GraphsControl \"" + object().path() + "\": no far clip for tier " +
                         std::to_string(tier) + " in Cam_Far; the cameras keep theirs.");
  }
  // Only the first light in the list is changed.
  if (!Light.empty())
    if (stv::Light* main = Light.front().get()) main->shadows = look.shadows;
  ConfigureTerrain(look.pixel_error, look.tree_distance, look.billboard_distance, look.drawing);
  if (tier == kTopTier) engine().log().plain("EndMemory");
}

void GraphsControl::ConfigureTerrain(float heightmapPixelError, int treeDistance, int treeBillboardDistance,
                                     bool enableDrawing) {
  stv::Terrain* t = terrain.get();
  if (!t) return;
  t->heightmap_pixel_error = heightmapPixelError;
  t->tree_distance = treeDistance;
  t->tree_billboard_distance = treeBillboardDistance;
  t->draw_trees_and_foliage = enableDrawing;
  t->draw_instanced = enableDrawing;
}

void GraphsControl::describe(stv::TypeBuilder<GraphsControl>& t) {
  t.field("tier", &GraphsControl::tier)
      .op("SetCullDistanceLayerMask", &GraphsControl::SetCullDistanceLayerMask);
}

void CameraCulling::start() {
  stv::Camera* camera = get_component<stv::Camera>();
  if (!camera) return;
  // Clears distances set earlier, so that only the layers listed above hold one.
  camera->layer_cull_distances.fill(0);
  for (const LayerCull& cull : kLayerCulls)
    camera->layer_cull_distances[static_cast<size_t>(cull.layer)] = cull.distance;
}
