// Any text given to a content file's reader ends in content or a ContentError, never in a crash or another
// exception. The first byte chooses the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenes/caption_text.hpp"
#include "scenes/content_loader.hpp"

namespace {

// A level table that passes, for the readers that check against it.
const LevelsContent& some_levels() {
  static const LevelsContent levels = [] {
    LevelsContent l;
    l.levels.resize(19);
    l.MegaRams_Levels.resize(4);
    l.Race_Levels.resize(4);
    l.WoodRamp_Levels.resize(3);
    return l;
  }();
  return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const stv::ContentNode root = stv::parse_content(text, "fuzz.json");
    switch (data[0] % 11) {
      case 0:
        read_app_content(root);
        break;
      case 1:
        read_levels_content(root);
        break;
      case 2:
        read_scenes_content(root, some_levels());
        break;
      case 3:
        read_vehicles_content(root);
        break;
      case 4:
        read_wheel_content(root);
        break;
      case 5:
        read_pets_content(root);
        break;
      case 6:
        read_world_content(root);
        break;
      case 7:
        read_ads_content(root);
        break;
      case 8:
        read_look_content(root);
        break;
      case 9: {
        const UiLayoutContent layout = read_ui_layout_content(root);
        for (const char* path :
             {"Canvas/Panel/Btn12/Caption", "RewardsCanvas/WheelPanel/WheelPart3", "Canvas"})
          match_ui_placement(layout, "Gameplay", path);
        break;
      }
      case 10: {
        const CaptionsContent captions = read_captions_content(root);
        with_amount(captions.earned, 400);
        break;
      }
    }
  } catch (const stv::ContentError&) {
  }
  return 0;
}
