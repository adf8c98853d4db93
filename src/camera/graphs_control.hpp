// Scales the rendering load to the phone's memory: shortly after it is enabled it picks one of four
// tiers by the device's system memory and sets the gameplay cameras' far clip, the main light's shadows
// and the terrain's detail and vegetation.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"

namespace stv {
class Camera;
class Light;
class Terrain;
}  // namespace stv

class GraphsControl : public stv::Component {
 public:
  static constexpr double kDelay = 0.5;
  // Upper memory bounds (MB, inclusive) of tiers 0, 1 and 2; above the last is tier 3.
  static constexpr int kTierBounds[] = {2200, 3800, 4200};

  std::vector<float> Cam_Far;
  std::vector<stv::Ref<stv::Camera>> cam;
  std::vector<stv::Ref<stv::Light>> Light;
  stv::Ref<stv::Terrain> terrain;
  int tier = -1;  // the tier applied last; -1 before the first

  void on_enable() override;

  void SetCullDistanceLayerMask();
  void ConfigureTerrain(float heightmapPixelError, int treeDistance, int treeBillboardDistance,
                        bool enableDrawing);

  static int tier_for(int memory_mb);

  static void describe(stv::TypeBuilder<GraphsControl>& t);
};

// Shorter draw distances for a few layers of the camera on the same object, so small objects go before
// the terrain does.
class CameraCulling : public stv::Component {
 public:
  void start() override;
};
