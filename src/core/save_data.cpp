/*
 * Keeps the balances and progress numbers in the preference store through the keys of SaveKeys. A
 * balance is read through a check that mends negative values; a change to it is stored, journaled
 * and announced by one shared helper, in that order. Level, vehicle and mode numbers pass straight
 * to their keys with no check, journal or event. A constant table at the end offers the same
 * accessors by name, so a write by name has the same effects as a direct call.
 */
#include "core/save_data.hpp"

#include <array>

#include "core/payout_journal.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/engine.hpp"

SaveData& SaveData::Instance() {
  return stv::Engine::current().service<SaveData>();
}

namespace {

// A balance no game rule can leave (an edited or damaged save) is said once and mended in the store, so
// every later read, through SaveData or not, finds the mended value.
int balance(const IntKey& key) {
  const int stored = key.get();
  if (stored >= 0) return stored;
  stv::Engine::current().log().error("SaveData: the stored \"" + key.name + "\" balance " +
                                     std::to_string(stored) + " is below 0; it is set to 0");
  // Written through the key and not the public setter: the setter reads the old balance first,
  // which would lead back here while the negative value is still stored, without end. No update
  // event is raised for the mend.
  key.set(0);
  journal_change(key.name, stored, 0, {"SaveData.balance"});
  return 0;
}

// `before` must be read ahead of the call, since the first step overwrites it. The event comes
// last, so a listener that reads the balance finds the new value. It is raised even when the value
// is unchanged.
void set_balance(const IntKey& key, int before, int value, const PayReason& why, Multicast& update) {
  key.set(value);
  journal_change(key.name, before, value, why);
  update.raise();
}

}  // namespace

int SaveData::Coins() const {
  return balance(SaveKeys::coins);
}
// A set by name (scripts, the console) is journaled as this setter's.
void SaveData::Coins(int value) {
  set_balance(SaveKeys::coins, Coins(), value, {"SaveData.Coins"}, allCashUpdate);
}
// A price is a negative amount, and one larger than the balance is not refused: 100 with -150
// stores 0. A caller that must not sell on credit has to compare the balance first.
void SaveData::add_coins(int amount, const PayReason& why) {
  const int before = Coins();
  set_balance(SaveKeys::coins, before, checked_add(before, amount), why, allCashUpdate);
}

int SaveData::Gems() const {
  return balance(SaveKeys::gems);
}
void SaveData::Gems(int value) {
  set_balance(SaveKeys::gems, Gems(), value, {"SaveData.Gems"}, allGemsUpdate);
}
void SaveData::add_gems(int amount, const PayReason& why) {
  const int before = Gems();
  set_balance(SaveKeys::gems, before, checked_add(before, amount), why, allGemsUpdate);
}

int SaveData::finalPlayer() const {
  return SaveKeys::selectedPlayer.get();
}
void SaveData::finalPlayer(int value) {
  SaveKeys::selectedPlayer.set(value);
}
// The key reads as 1 while absent, so a new save starts at level 1; the drift, wood and race
// levels do the same.
int SaveData::Level() const {
  return SaveKeys::Level.get();
}
void SaveData::Level(int value) {
  SaveKeys::Level.set(value);
}
int SaveData::LevelDrift() const {
  return SaveKeys::LevelDrift.get();
}
void SaveData::LevelDrift(int value) {
  SaveKeys::LevelDrift.set(value);
}
int SaveData::LevelWood() const {
  return SaveKeys::LevelWood.get();
}
void SaveData::LevelWood(int value) {
  SaveKeys::LevelWood.set(value);
}
int SaveData::LevelRace() const {
  return SaveKeys::LevelRace.get();
}
void SaveData::LevelRace(int value) {
  SaveKeys::LevelRace.set(value);
}
int SaveData::ModeID() const {
  return SaveKeys::playMode.get();
}
void SaveData::ModeID(int value) {
  SaveKeys::playMode.set(value);
}

namespace {

// The accessors are template arguments, so the lambdas capture nothing and convert to the plain
// function pointers that Field holds. The parameter types also pick the right overload, as getter
// and setter share a name.
template <int (SaveData::*Get)() const, void (SaveData::*Set)(int)>
constexpr SaveData::Field property(std::string_view name) {
  return {name, [](const SaveData& d) { return (d.*Get)(); }, [](SaveData& d, int v) { (d.*Set)(v); }};
}

template <int SaveData::*Member>
constexpr SaveData::Field index(std::string_view name) {
  return {name, [](const SaveData& d) { return d.*Member; }, [](SaveData& d, int v) { d.*Member = v; }};
}

constexpr std::array kFields{
    property<&SaveData::Coins, &SaveData::Coins>("Coins"),
    property<&SaveData::Gems, &SaveData::Gems>("Gems"),
    property<&SaveData::finalPlayer, &SaveData::finalPlayer>("finalPlayer"),
    property<&SaveData::Level, &SaveData::Level>("Level"),
    property<&SaveData::LevelDrift, &SaveData::LevelDrift>("LevelDrift"),
    property<&SaveData::LevelWood, &SaveData::LevelWood>("LevelWood"),
    property<&SaveData::LevelRace, &SaveData::LevelRace>("LevelRace"),
    property<&SaveData::ModeID, &SaveData::ModeID>("ModeID"),
    index<&SaveData::CurrentLevel>("CurrentLevel"),
    index<&SaveData::CurrentLevelDrift>("CurrentLevelDrift"),
    index<&SaveData::CurrentLevelRace>("CurrentLevelRace"),
    index<&SaveData::CurrentPlayer>("CurrentPlayer"),
    index<&SaveData::CurrentLevelWood>("CurrentLevelWood"),
};

}  // namespace

std::span<const SaveData::Field> SaveData::fields() {
  return kFields;
}

// The match is exact and case-sensitive, and an unknown name gives null. The table has static
// storage, so a returned pointer stays valid.
const SaveData::Field* SaveData::find_field(std::string_view name) {
  for (const Field& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}
