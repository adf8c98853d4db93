// The journal of balance changes: each change of coins, gems, NOS, jumps, spins and fuel as a row of the
// store's journal, with the reason and the game's state when it was made (frame, mode, level, advert).
#pragma once

#include <string_view>
#include <vector>

#include "core/save_keys.hpp"

// The names the journal's rows give the causes: "tap", "advert", "play", "script".
std::string_view cause_name(PayCause cause);

// The stored balances every change of which is journaled: coins, gems, NOS, jumps and spins.
const std::vector<const IntKey*>& journaled_keys();
bool is_journaled(std::string_view key);

// Records a change of `key` from `before` to `after`; nothing for no change.
void journal_change(std::string_view key, double before, double after, const PayReason& why);
