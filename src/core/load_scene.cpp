/*
 * Runs a timed loading screen: start() launches one routine that loads the target scene with
 * activation held back, and the routine advances a clock each frame, redraws the bar and text, and
 * lets the scene in once both the load and the wait are far enough. The advert handler found in
 * start() is checked at each use, so loading goes on without one.
 */
#include "core/load_scene.hpp"
#include "platform/engine/scenes.hpp"

#include <cmath>
#include <memory>

namespace {

// progress × 100 with no decimals, halves rounded away from zero, then "%".
std::string percent_text(float progress) {
  // A progress of 0.125 is exactly 12.5 and shows as "13%".
  return std::to_string(std::lround(progress * 100.0f)) + "%";
}

}  // namespace

void LoadScene::start() {
  // The wait is counted in game time, so a time scale left at zero would keep the bar from moving.
  engine().set_time_scale(1.0f);
  handler = AdsPackageHandler::find();
  start_routine(loading_routine());
  if (AdsPackageHandler* h = handler.get()) {
    h->Show_MB_Ad();
    h->SB_Hide_Left();
  }
}

stv::Routine LoadScene::loading_routine() {
  std::shared_ptr<stv::SceneLoad> load = engine().scenes().load_scene_async(SceneName());
  if (load->failed()) co_return;  // the engine has said which scene is missing; the game stays
  // Set before the first wait of the loop, or a quickly loaded scene could appear before waitTime
  // is over.
  load->allow_activation = false;
  while (!load->is_done()) {
    elapsedTime += engine().time().delta_time;
    // A wait of zero or less is already over (and never divides into NaN).
    const float progress = waitTime > 0.0f ? stv::clamp01(elapsedTime / waitTime) : 1.0f;
    show_progress(progress);
    // With waitTime 5 this window is 2.5 to 2.75 seconds of elapsed time; Onetime lets only one
    // frame of it through.
    if (progress >= 0.5f && static_cast<double>(progress) <= 0.55 && !Onetime) {
      Onetime = true;
      if (AdsPackageHandler* h = handler.get(); h && MainMenu) h->ShowInt(nullptr, false);
    } else if (load->progress() >= 0.9f && elapsedTime >= waitTime) {
      load->allow_activation = true;
      Onetime = false;
      if (AdsPackageHandler* h = handler.get()) {
        h->Hide_MB();
        h->Show_SB_LeftAd();
      }
    }
    co_await stv::next_frame();
  }
}

void LoadScene::show_progress(float progress) {
  if (stv::Image* bar = FillImage.get()) bar->set_fill_amount(progress);
  if (stv::Text* text = ProgressText.get()) text->text = percent_text(progress);
}

void LoadScene::describe(stv::TypeBuilder<LoadScene>& t) {
  // SceneName has static storage, so its accessors ignore the instance they are given.
  t.field("waitTime", &LoadScene::waitTime)
      .field("elapsedTime", &LoadScene::elapsedTime)
      .field("Onetime", &LoadScene::Onetime)
      .field("MainMenu", &LoadScene::MainMenu)
      .property<std::string>(
          "SceneName", [](const LoadScene&) { return SceneName(); },
          [](LoadScene&, std::string name) { SceneName() = std::move(name); });
}
