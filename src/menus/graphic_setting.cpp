/*
 * Applies a quality choice of 0, 1 or 2 to the highlights, the save keys and the quality service.
 * start stores a default if none exists, then applies the saved button choice, which has the last
 * word.
 */
#include "menus/graphic_setting.hpp"

#include <array>
#include <string_view>

#include "core/save_keys.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "platform/services/quality.hpp"

namespace {

constexpr std::array<std::string_view, 3> kQualityNames{"Low", "Medium", "High"};

}  // namespace

void GraphicSetting::start() {
  loadGraphic();
  controlSet(SaveKeys::GRAPH.get());
}

void GraphicSetting::loadGraphic() {
  if (SaveKeys::QualityLevel.exists()) return;
  updateGraphics(1);
}

void GraphicSetting::controlSet(int ID) {
  // An ID without a highlight, such as 3, changes nothing: updateGraphics has three names and
  // turns it away too.
  if (ID < 0 || ID >= static_cast<int>(GLOW.size())) {
    updateGraphics(ID);
    return;
  }
  for (size_t i = 0; i < GLOW.size(); ++i) set_shown(GLOW[i], static_cast<int>(i) == ID);
  SaveKeys::GRAPH.set(ID);
  updateGraphics(ID);
}

void GraphicSetting::updateGraphics(int graphicID) {
  if (graphicID < 0 || graphicID >= static_cast<int>(kQualityNames.size())) return;
  SaveKeys::QualityLevel.set(kQualityNames[static_cast<size_t>(graphicID)]);
  // The name table and the tier enum must keep the same order, since one index picks from both.
  engine().service<stv::QualitySettings>().set_tier(static_cast<stv::QualityTier>(graphicID));
  play_button_click();
}

void GraphicSetting::describe(stv::TypeBuilder<GraphicSetting>& t) {
  t.op("loadGraphic", &GraphicSetting::loadGraphic)
      .op("controlSet", &GraphicSetting::controlSet)
      .op("updateGraphics", &GraphicSetting::updateGraphics);
}
