// Network reachability as the device reports it.
#pragma once

namespace stv {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Network {
 public:
  Reachability reachability() const { return reachability_; }
  bool reachable() const { return reachability_ != Reachability::NotReachable; }
  void set_reachable(bool online) {
    reachability_ = online ? Reachability::ViaLocalArea : Reachability::NotReachable;
  }

 private:
  Reachability reachability_ = Reachability::ViaLocalArea;
};

}  // namespace stv
