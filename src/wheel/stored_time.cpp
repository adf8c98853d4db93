/*
 * Reads the local time from the clock service and turns stored text into a date-time no later than
 * that.
 */
#include "wheel/stored_time.hpp"

#include "platform/engine/engine.hpp"
#include "platform/services/clock.hpp"

stv::DateTime local_now() {
  return stv::Engine::current().service<stv::Clock>().now();
}

std::optional<stv::DateTime> read_stored_time(const StringKey& key) {
  const std::string text = key.get();
  if (text.empty()) return std::nullopt;
  const std::optional<stv::DateTime> stored = stv::DateTime::parse(text);
  if (!stored) {
    stv::Engine::current().log().error("Stored \"" + key.name + "\" is not a date-time: \"" + text +
                                       "\"; it counts as absent.");
    return std::nullopt;
  }
  const stv::DateTime now = local_now();
  // A stamp one hour ahead comes back as now, so elapsed time starts at zero and not at minus 3600
  // seconds.
  return *stored > now ? now : *stored;
}
