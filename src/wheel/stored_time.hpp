// Date-times the wheel and the calendar keep in the preference store.
#pragma once

#include <optional>

#include "core/save_keys.hpp"
#include "platform/services/date_time.hpp"

namespace stv {
class Engine;
}

// The local date-time now, from the clock service.
stv::DateTime local_now();

// The stored date-time under `key`, or none while the key is absent or empty. A text that does not parse (a
// hand-edited or damaged store) counts as absent, with an error line naming the key and the text; a
// date-time later than now (the clock was moved back) counts as now.
std::optional<stv::DateTime> read_stored_time(const StringKey& key);
