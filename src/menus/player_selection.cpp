/*
 * Shows one vehicle of Players at a time and sells or unlocks it. `current` is the shared state:
 * Next and Previous move it, GetPlayerInfo redraws buttons, price and locks from it, and update()
 * eases the bars towards its values. Coin and gem purchases and the advert reward all end in
 * unlock(), which saves the unlock and redraws. PlayLevel stores the index before LevelStart shows
 * the loading screen.
 */
#include "menus/player_selection.hpp"

#include <string>
#include <utility>

#include "core/load_scene.hpp"
#include "core/save_data.hpp"
#include "core/save_keys.hpp"
#include "core/scene_field.hpp"
#include "core/shown.hpp"
#include "core/sound_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/engine/scenes.hpp"

namespace {

// Shares of the remaining gap closed per update at time scale 1, not speeds per second.
constexpr float kBarGlide = 0.3f;
constexpr float kCameraGlide = 0.5f;

void set_button_shown(const stv::Ref<stv::Button>& button, bool shown) {
  if (stv::Button* b = button.get()) b->object().set_active(shown);
}

// Moves the fill by the share f of its distance to value / 100. With value 80 and f 0.3, an empty
// bar goes to 0.24, then 0.408, and so on towards 0.8.
void glide_bar(const stv::Ref<stv::Image>& bar, int value, float f) {
  stv::Image* image = bar.get();
  if (!image) return;
  const float target = static_cast<float>(value) / 100.0f;
  image->set_fill_amount(image->fill_amount() + (target - image->fill_amount()) * f);
}

}  // namespace

void PlayerSelection::awake() {
  stv::single<PlayerSelection>(engine()) = this;
}

void PlayerSelection::start() {
  engine().set_time_scale(1.0f);
  engine().service<stv::AudioListener>().set_paused(false);
  GetPlayerInfo();
}

// Null when `current` is out of range, which includes an empty showroom; callers must check.
const PlayerAttributes* PlayerSelection::shown_vehicle() const {
  if (current < 0 || current >= static_cast<int>(Players.size())) return nullptr;
  return &Players[static_cast<size_t>(current)];
}

PlayerAttributes* PlayerSelection::shown_vehicle() {
  // as_const picks the const overload; without it this function would call itself for ever.
  // Casting const away is valid because this object is not const here.
  return const_cast<PlayerAttributes*>(std::as_const(*this).shown_vehicle());
}

void PlayerSelection::update() {
  // What time advances by: the bars and the camera stand still while the game is held.
  const float scale = engine().time().effective_time_scale();
  if (const PlayerAttributes* p = shown_vehicle()) {
    // Clamped so that a fast clock cannot overshoot: scale 4 gives 1.2, which becomes 1 and lands
    // the bar on its target.
    const float f = stv::clamp01(scale * kBarGlide);
    glide_bar(Selection_UI.Speed_Bar, p->Speed, f);
    glide_bar(Selection_UI.Handling_Bar, p->Health, f);
    glide_bar(Selection_UI.Acceleration_Bar, p->Acceleration, f);
  }
  if (!defaultPosition) return;
  stv::SceneObject* camera = mainCamera.get();
  stv::SceneObject* home = cameraDefaultPosition.get();
  if (!camera || !home) return;
  const float f = stv::clamp01(scale * kCameraGlide);
  stv::Transform& c = camera->transform();
  c.set_position(stv::lerp(c.position(), home->transform().position(), f));
  c.set_rotation(stv::Quat::nlerp(c.rotation(), home->transform().rotation(), f));
}

// Redraws the showroom for `current`; call it after any change to the index or to a lock.
void PlayerSelection::GetPlayerInfo() {
  for (size_t i = 0; i < Players.size(); ++i)
    set_shown(Players[i].PlayerObject, static_cast<int>(i) == current);
  PlayerAttributes* p = shown_vehicle();
  // With no valid index every vehicle is hidden and the other controls stay as they were.
  if (!p) return;
  const Selection_Elements& ui = Selection_UI;
  // At most one offer shows, in the order coins, gems, advert. A vehicle with both coins and gems
  // set shows only the coin button.
  set_button_shown(ui.BuyButton, p->UnlockThroughCoins);
  set_button_shown(ui.buywithGems, !p->UnlockThroughCoins && p->UnlockThroughGems);
  set_button_shown(ui.buywithWatchVideo,
                   !p->UnlockThroughCoins && !p->UnlockThroughGems && p->UnlockThroughWatchVideo);
  if (stv::Text* price = ui.playerPrice.get()) price->text = std::to_string(p->CoinsPrice);
  // Must run before Locked is read below, since it refreshes the flag from the save data.
  checkPlayerPurchasing();
  if (p->Locked) {
    set_button_shown(ui.PlayBtn, false);
    show(ui.priceObject);
    if (ifCustomization) hide(ui.customizedButton);
  } else {
    set_button_shown(ui.PlayBtn, true);
    // Takes back the offer button that the steps above may have shown.
    set_button_shown(ui.BuyButton, false);
    set_button_shown(ui.buywithGems, false);
    set_button_shown(ui.buywithWatchVideo, false);
    hide(ui.priceObject);
    if (ifCustomization) show(ui.customizedButton);
  }
  // Each end hides its own button, so one vehicle shows neither.
  set_shown(ui.PrevBtn, current > 0);
  // With three vehicles, index 0 shows only next, 1 shows both and 2 only previous.
  set_shown(ui.NextBtn, current + 1 < static_cast<int>(Players.size()));
}

// Looks unlocks up by playerID, not by position, so reordering the list does not move them to
// other vehicles.
void PlayerSelection::checkPlayerPurchasing() {
  // The first vehicle keeps its scene value: it is never locked by the save data.
  for (size_t i = 1; i < Players.size(); ++i) Players[i].Locked = !is_player_unlocked(Players[i].playerID);
}

// Stops at the last vehicle without wrapping round, and then makes no sound; Previous does the
// same at the first.
void PlayerSelection::Next() {
  if (current + 1 >= static_cast<int>(Players.size())) return;
  ++current;
  GetPlayerInfo();
  playBtnSound();
}

void PlayerSelection::Previous() {
  if (current <= 0) return;
  --current;
  GetPlayerInfo();
  playBtnSound();
}

// Coins go before gems, as with the offer buttons, and CoinsPrice is the amount for either. The
// balance is checked before it is charged: 500 coins buy a vehicle priced 500, 499 do not. A
// vehicle with neither flag returns without an unlock.
void PlayerSelection::buyPlayer() {
  PlayerAttributes* p = shown_vehicle();
  if (!p) return;
  SaveData& save = SaveData::Instance();
  if (p->UnlockThroughCoins) {
    if (SaveKeys::coins.get() < p->CoinsPrice) return;
    save.add_coins(-p->CoinsPrice, {"PlayerSelection.buyPlayer"});
  } else if (p->UnlockThroughGems) {
    if (SaveKeys::gems.get() < p->CoinsPrice) return;
    save.add_gems(-p->CoinsPrice, {"PlayerSelection.buyPlayer"});
  } else {
    return;
  }
  unlock(*p);
}

void PlayerSelection::WatchVideo() {
  const PlayerAttributes* p = shown_vehicle();
  if (!p || !p->Locked || !p->UnlockThroughWatchVideo) return;
  AdsPackageHandler* h = AdsPackageHandler::find();
  if (!h) return;
  // The index is captured because Next or Previous may move `current` before the reward: asked for
  // at 2 and rewarded while 3 is shown, it unlocks 2. An index, unlike a pointer into Players,
  // also survives a reallocation of the vector.
  h->ShowRewardedVideo([self = stv::Ref<PlayerSelection>(*this), index = current] {
    if (PlayerSelection* s = self.get()) s->buyWithWatchVideo(index);
  });
}

void PlayerSelection::buyWithWatchVideo(int index) {
  // Checked again because the list may have changed since the request.
  if (index < 0 || index >= static_cast<int>(Players.size())) return;
  unlock(Players[static_cast<size_t>(index)]);
}

void PlayerSelection::unlock(PlayerAttributes& p) {
  // Saved before the redraw, because GetPlayerInfo rereads the locks and would otherwise lock the
  // vehicle again. Clearing Locked by hand matters for the first vehicle, which that reread skips.
  unlock_player(p.playerID);
  p.Locked = false;
  GetPlayerInfo();
  playBtnSound();
}

void PlayerSelection::PlayLevel() {
  playBtnSound();
  // Stored before the loading screen is shown, so the choice is in place when the next scene
  // loads.
  SaveData::Instance().finalPlayer(current);
  LevelStart();
}

void PlayerSelection::LevelStart() {
  // One load, the loading screen's, so its shortest showing time holds; the target is set before the
  // screen starts.
  LoadScene::SceneName() = std::string(scene_name(NextScene));
  show(Selection_UI.LoadingScreen);
}

void PlayerSelection::BackBtn() {
  playBtnSound();
  LoadScene::SceneName() = std::string(scene_name(PreviousScene));
  show(Selection_UI.LoadingScreen);
  engine().scenes().load_scene(scene_name(PreviousScene));
}

// Only clicks and raises the event; what follows is up to the listeners of onCustomization.
void PlayerSelection::cutmizationActive() {
  playBtnSound();
  onCustomization.invoke();
}

void PlayerSelection::playBtnSound() {
  play_button_click();
}

void PlayerSelection::describe(stv::TypeBuilder<PlayerSelection>& t) {
  scene_field(t, "PreviousScene", &PlayerSelection::PreviousScene);
  scene_field(t, "NextScene", &PlayerSelection::NextScene);
  t.field("current", &PlayerSelection::current)
      .field("defaultPosition", &PlayerSelection::defaultPosition)
      .field("ifCustomization", &PlayerSelection::ifCustomization)
      .property<bool>("Locked",
                      [](const PlayerSelection& s) {
                        // Reads the shown vehicle's flag; it is also false when the index is out
                        // of range.
                        const PlayerAttributes* p = s.shown_vehicle();
                        return p && p->Locked;
                      })
      .op("GetPlayerInfo", &PlayerSelection::GetPlayerInfo)
      .op("checkPlayerPurchasing", &PlayerSelection::checkPlayerPurchasing)
      .op("Next", &PlayerSelection::Next)
      .op("Previous", &PlayerSelection::Previous)
      .op("buyPlayer", &PlayerSelection::buyPlayer)
      .op("WatchVideo", &PlayerSelection::WatchVideo)
      .op("PlayLevel", &PlayerSelection::PlayLevel)
      .op("LevelStart", &PlayerSelection::LevelStart)
      .op("BackBtn", &PlayerSelection::BackBtn)
      .op("cutmizationActive", &PlayerSelection::cutmizationActive)
      .op("playBtnSound", &PlayerSelection::playBtnSound);
}
