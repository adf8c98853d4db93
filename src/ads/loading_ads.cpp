#include "ads/loading_ads.hpp"

#include <utility>

// Every step is a timed invocation on game time, so the screen holds while the clock is stopped.
void LoadingAds::on_enable() {
  // A close still pending from the last sequence (the screen was put away before it fired) would cut this
  // one short.
  cancel_invoke(&LoadingAds::DisableLoading);
  invoke(&LoadingAds::ShowInt, 1.5);
}

void LoadingAds::ShowInt() {
  if (AdsPackageHandler* h = handler.get()) h->Show_iAd();
  invoke(&LoadingAds::ShowNextScreen, 0.3);
}

void LoadingAds::ShowNextScreen() {
  // A stopped clock would never fire the 0.1 s close, so a caller that stops it asks to close at once.
  if (IsTimeScaled)
    object().set_active(false);
  else
    invoke(&LoadingAds::DisableLoading, 0.1);
  // Taken before they run: a callback that asks for the next ShowInt starts a sequence of its own.
  for (auto& notify : std::exchange(statics().Notify, {})) notify();
}

void LoadingAds::DisableLoading() {
  object().set_active(false);
}

void LoadingAds::describe(stv::TypeBuilder<LoadingAds>& t) {
  t.field("MediumBanner", &LoadingAds::MediumBanner)
      .field("SmallBanner", &LoadingAds::SmallBanner)
      .field("IsTimeScaled", &LoadingAds::IsTimeScaled)
      .field("MainMenuAD", &LoadingAds::MainMenuAD)
      .op("ShowInt", &LoadingAds::ShowInt)
      .op("ShowNextScreen", &LoadingAds::ShowNextScreen)
      .op("DisableLoading", &LoadingAds::DisableLoading);
}
