// The graphics-quality buttons of the settings dialog: low, medium and high. The choice is kept as
// "GRAPH" and written out as "QualityLevel" and as the platform's quality tier.
#pragma once

#include <array>

#include "platform/engine/engine.hpp"

class GraphicSetting : public stv::Component {
 public:
  // Highlights of the low, medium and high buttons.
  std::array<stv::Ref<stv::SceneObject>, 3> GLOW;

  void start() override;

  void loadGraphic();
  void controlSet(int ID);
  void updateGraphics(int graphicID);

  static void describe(stv::TypeBuilder<GraphicSetting>& t);
};
