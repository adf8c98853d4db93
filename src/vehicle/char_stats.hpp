// The walking character's prompts: what its trigger meets (a player vehicle: the enter button or the
// unlock panel; an environment pet: the change-pet button), the vehicle it stands at (`OutPos`), the
// unlock through an advert, and the choice of the companion pet from the world or from the phone.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

namespace stv {
class ChaseCamera;
class Text;
}  // namespace stv
class PlayerStats;
class StressReceiver;

class CharStats : public stv::Component {
 public:
  // The last one to become active.
  static stv::Ref<CharStats>& instance() { return stv::single<CharStats>(); }

  stv::Ref<stv::SceneObject> EnterBtn;
  stv::Ref<PlayerStats> OutPos;
  stv::Ref<stv::SceneObject> UnlockPanel;
  stv::Ref<stv::SceneObject> ChangePetBtn;
  stv::Ref<stv::SceneObject> pHONE;
  stv::Ref<stv::SceneObject> PetName;
  std::vector<stv::Ref<stv::SceneObject>> Pets;
  std::vector<stv::Ref<stv::SceneObject>> DemoPets;
  std::vector<stv::Ref<stv::SceneObject>> Pets_btn;
  std::vector<std::string> PetsNames;
  int petid = 0;
  int L = 0;
  stv::Ref<StressReceiver> StressReceiver1;
  stv::Ref<stv::ChaseCamera> Camera;
  stv::Ref<stv::Text> Name;  // "_Name" in the scene; C++ reserves the underscore before a capital

  void UnlockThroughAD();
  void UnlockAD();
  void ChangePet();
  void pETGRANT();
  void ChangePetMobile(int k);
  void bTNcLICK();
  void PetNameById();
  void PetNAME();
  void PetNAMEoFF();
  void sHOWaD();

  void start() override;
  void on_trigger_enter(stv::Collider& other) override;
  void on_trigger_exit(stv::Collider& other) override;

  static void describe(stv::TypeBuilder<CharStats>& t);

 private:
  // Shows the banner for pet `id` and logs `event` followed by its name; an id without a name is
  // reported and logs nothing.
  void name_banner(int id, const char* event);
  void pet_sound(int id);
  void log_event(const std::string& name);

  // What the prompts were opened for: the body leaving must be the one that opened them.
  stv::Ref<stv::SceneObject> pet_body_;
  // The vehicle whose unlock advert is running; the unlock acts on it, whatever walked by meanwhile.
  stv::Ref<PlayerStats> unlocking_;
};
