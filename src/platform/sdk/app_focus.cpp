/*
 * Pauses the application while an advert covers it on Android, and does nothing on other
 * platforms.
 */
#include "platform/sdk/app_focus.hpp"

#include "platform/engine/engine.hpp"
#include "platform/services/application.hpp"

namespace stv {

void set_covered_by_advert(Engine& engine, bool covered) {
  Application& app = engine.service<Application>();
  if (app.is_android()) app.set_paused(covered);
}

}  // namespace stv
