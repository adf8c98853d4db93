// Getting into and out of vehicles, as the controller asks for it. The switch itself moves vehicle
// components, which live in a folder that calls into the controller, so the controller only knows this
// interface; the Gameplay scene puts the implementation on the controller's object.
#pragma once

#include "platform/engine/engine.hpp"

class VehicleEntry : public stv::Component {
 public:
  virtual void EnterCar() = 0;
  virtual void EnterAfterAd() = 0;
  virtual void DeActiveChar() = 0;
  virtual void ExitCar() = 0;
  virtual void ExitAfterAd() = 0;
  virtual void ActiveChar() = 0;
  virtual void OffMesg() = 0;
  virtual void CarPosReset() = 0;
  virtual void iNTRtRUE() = 0;
};
