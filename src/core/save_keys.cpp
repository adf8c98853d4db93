/*
 * Passes typed reads and writes to the preference store, each key object supplying its name and
 * the value to read while absent. Only the counting add does more: it clamps, skips changes
 * without effect and journals the rest.
 */
#include "core/save_keys.hpp"

#include <algorithm>
#include <cstdint>

#include "core/game_prefs.hpp"
#include "core/payout_journal.hpp"

// Summed in 64 bits, as an int could overflow before the clamp: 2147483000 + 1000 stops at
// 2147483647, and 3 - 5 gives 0.
int checked_add(int balance, int amount) {
  const int64_t sum = int64_t{balance} + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxBalance));
}

int IntKey::get() const {
  return prefs().get_int(name, absent);
}
void IntKey::set(int value) const {
  prefs().set_int(name, value);
}
bool IntKey::exists() const {
  return prefs().has_key(name);
}
void IntKey::add(int amount, const PayReason& why) const {
  const int before = get();
  const int after = checked_add(before, amount);
  // A count already at its limit, or an amount of 0, writes nothing and leaves no journal entry.
  if (after == before) return;
  set(after);
  journal_change(name, before, after, why);
}

float FloatKey::get() const {
  return prefs().get_float(name, absent);
}
void FloatKey::set(float value) const {
  prefs().set_float(name, value);
}
bool FloatKey::exists() const {
  return prefs().has_key(name);
}

std::string StringKey::get() const {
  return prefs().get_string(name, absent);
}
void StringKey::set(std::string_view value) const {
  prefs().set_string(name, value);
}
bool StringKey::exists() const {
  return prefs().has_key(name);
}

StringKey SaveKeys::UnlockedPlayer(int playerID) {
  return {"UnlockedPlayer" + std::to_string(playerID), ""};
}
IntKey SaveKeys::Day(int slot) {
  return {"Day" + std::to_string(slot), 0};
}

bool is_player_unlocked(int playerID) {
  return SaveKeys::UnlockedPlayer(playerID).get() == kPurchased;
}
void unlock_player(int playerID) {
  SaveKeys::UnlockedPlayer(playerID).set(kPurchased);
}
