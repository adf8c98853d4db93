// Seats the player in this vehicle: it becomes the vehicle package's active player vehicle, with its
// engine running. Scripts and tests drive a Gameplay vehicle this way without the entry flow.
#pragma once

#include "platform/engine/engine.hpp"

class DriverSeat : public stv::Component {
 public:
  void take_seat();

  static void describe(stv::TypeBuilder<DriverSeat>& t) { t.op("take_seat", &DriverSeat::take_seat); }
};
