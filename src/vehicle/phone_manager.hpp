// The in-game phone: its car page calls one of up to twenty vehicles, after a rewarded advert, to a free
// spot beside the player (the walking character's spawn point, or the driven vehicle's `Sp`) and seats
// the player in it; its pet page is the character's.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/prefab.hpp"
#include "platform/engine/single.hpp"

namespace stv {
class VehicleController;
}

class PhoneManager : public stv::Component {
 public:
  static constexpr int kProducts = 20;
  static constexpr float kClearance = 9;  // free length of the diagonal ray a called vehicle needs

  static stv::Ref<PhoneManager>& instance() { return stv::single<PhoneManager>(); }

  stv::Ref<stv::SceneObject> phone_frame;  // the phone itself, around its pages: a call closes it whole
  stv::Ref<stv::SceneObject> mainScreen;
  stv::Ref<stv::SceneObject> ChangePostion;
  stv::Ref<stv::SceneObject> CarPanel;
  stv::Ref<stv::SceneObject> PetPanel;
  std::vector<stv::Prefab> products;
  stv::Ref<stv::SceneObject> transformToInstantiateProduct;
  int tempInt = 0;
  stv::Ref<stv::VehicleController> MyCar;

  void start() override;

  void PlayerSet();
  void CarClicked(int num);
  void CallSingleCarOrBike();
  bool CanSpawnHere();
  void cALL();
  void CreateHeli();
  void CreateNow();
  void DisableWannaWatch();

  static void describe(stv::TypeBuilder<PhoneManager>& t);
};
