// The simulated network: reachable over the local area, or not at all, as a script or the player sets it.
#pragma once

#include "platform/services/network.hpp"

namespace stv {

class SimulatedNetwork : public Network {
 public:
  Reachability reachability() const override { return reachability_; }
  void set_reachable(bool online) {
    reachability_ = online ? Reachability::ViaLocalArea : Reachability::NotReachable;
  }

 private:
  Reachability reachability_ = Reachability::ViaLocalArea;
};

}  // namespace stv
