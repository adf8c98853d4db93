// The ad facade through which all game code asks for adverts. AdsBrain is its one implementation.
#pragma once

#include <functional>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"
#include "platform/engine/weak_callback.hpp"

enum class LoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

class AdsPackageHandler : public stv::Component {
 public:
  // One bound operation of the caller, made with stv::weak_callback.
  using AfterAd = std::function<void()>;
  using AfterLoading = std::function<void()>;

  // Process-wide banner statuses (kept per game state, see statics()).
  struct Statics {
    LoadingStatus smallBannerleftStatus = LoadingStatus::NotLoaded;
    LoadingStatus smallBanneRightstatus = LoadingStatus::NotLoaded;
    LoadingStatus Mediumstatus = LoadingStatus::NotLoaded;
  };
  static Statics& statics() { return stv::per_game_state<Statics>(); }

  int a = 0;
  stv::Ref<stv::SceneObject> Loading;

  virtual bool SB_LeftReady() = 0;
  virtual void SB_Load_LeftAd() = 0;
  virtual void Show_SB_LeftAd() = 0;
  virtual void SB_Hide_Left() = 0;
  virtual bool SB_Right_Ready() = 0;
  virtual void SB_LoadRight_Ad() = 0;
  virtual void Show_SB_RightAd() = 0;
  virtual void SB_Hide_Right() = 0;
  virtual bool MB_Ready() = 0;
  virtual void Load_MB_Ad() = 0;
  virtual void Show_MB_Ad() = 0;
  virtual void Hide_MB() = 0;
  virtual void Show_iAd() = 0;
  virtual void Show_IrAd(AfterAd _rewardAfterAd) = 0;
  virtual void Show_RAD(AfterAd rewardAfterAd) = 0;

  void ShowRewardedVideo(AfterAd rewardAfterAd);
  void ShowRrewardedVideo();
  void ShowInt(AfterLoading afterLoading, bool IsTimeScaled);
  void GiveRreward() {}

  // The one facade of the loaded scenes, or null: callers skip the advert and its reward then.
  static AdsPackageHandler* find() { return stv::Engine::current().find_object_of_type<AdsPackageHandler>(); }
  // The facade's interstitial, then `afterLoading`; without a facade there is no advert to wait for and
  // `afterLoading` runs at once (a level's end must still reach its panel).
  static void show_interstitial_then(AfterLoading afterLoading, bool IsTimeScaled);

  static void describe(stv::TypeBuilder<AdsPackageHandler>& t);
};
