// Network reachability as the device reports it.
#pragma once

namespace stv {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class Network {
 public:
  virtual ~Network() = default;
  virtual Reachability reachability() const = 0;
  bool reachable() const { return reachability() != Reachability::NotReachable; }
};

}  // namespace stv
