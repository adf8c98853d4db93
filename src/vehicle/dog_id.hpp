// The pet number of a pet placed in the world (an environment pet).
#pragma once

#include "platform/engine/engine.hpp"

class DogId : public stv::Component {
 public:
  struct Statics {
    stv::Ref<DogId> instance;  // the last one to become active
  };
  static stv::Ref<DogId>& instance() { return stv::Engine::current().service<Statics>().instance; }

  int ID = 0;

  void start() override { instance() = this; }

  static void describe(stv::TypeBuilder<DogId>& t) { t.field("ID", &DogId::ID); }
};
