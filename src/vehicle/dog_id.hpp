// The pet number of a pet placed in the world (an environment pet).
#pragma once

#include "platform/engine/engine.hpp"
#include "platform/engine/single.hpp"

class DogId : public stv::Component {
 public:
  // The last one to become active.
  static stv::Ref<DogId>& instance() { return stv::single<DogId>(); }

  int ID = 0;

  void start() override { stv::single<DogId>(engine()) = this; }

  static void describe(stv::TypeBuilder<DogId>& t) { t.field("ID", &DogId::ID); }
};
