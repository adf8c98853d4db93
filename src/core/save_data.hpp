// The game's currencies and level progress over the preference store, and the in-memory indexes of
// the current levels. One per game state: a new game state starts the indexes afresh.
#pragma once

#include <span>
#include <string_view>

#include "core/multicast.hpp"
#include "core/save_keys.hpp"

namespace stv {
class Engine;
}

class SaveData {
 public:
  static SaveData& Instance();

  // Raised inside every write of Coins / Gems, after the value is stored.
  Multicast allCashUpdate;
  Multicast allGemsUpdate;

  // In memory only.
  int CurrentLevel = 1;
  int CurrentLevelDrift = 0;
  int CurrentLevelRace = 0;
  int CurrentPlayer = 0;
  int CurrentLevelWood = 0;

  // Every access reads or writes the store; nothing is cached. A stored balance below 0 is reported,
  // stored as 0 and read as 0.
  int Coins() const;
  void Coins(int value);
  int Gems() const;
  void Gems(int value);
  int finalPlayer() const;
  void finalPlayer(int value);
  int Level() const;
  void Level(int value);
  int LevelDrift() const;
  void LevelDrift(int value);
  int LevelWood() const;
  void LevelWood(int value);
  int LevelRace() const;
  void LevelRace(int value);
  int ModeID() const;
  void ModeID(int value);

  // Payouts and prices: `checked_add(Coins(), amount)`, so a balance never wraps past kMaxBalance, each
  // change journaled with its reason.
  void add_coins(int amount, const PayReason& why);
  void add_gems(int amount, const PayReason& why);

  // The properties and indexes by name, for scripts and the console.
  struct Field {
    std::string_view name;
    int (*get)(const SaveData&);
    void (*set)(SaveData&, int);
  };
  static std::span<const Field> fields();
  static const Field* find_field(std::string_view name);

 private:
  friend class stv::Engine;  // made as a service of the game state
  SaveData() = default;
};
