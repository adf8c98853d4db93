// The saved-data format: every key of the preference store that the game uses, with its type and the
// value it reads as while absent. Other code reads and writes keys through these, never by literal.
#pragma once

#include <string>
#include <string_view>

// The most a balance or a stored count holds: payouts stop here instead of wrapping round to a debt.
inline constexpr int kMaxBalance = 2147483647;

// `balance + amount`, kept within 0..kMaxBalance: the one add every payout goes through.
int checked_add(int balance, int amount);

// What a change of a balance answers to, for the journal and the check that nothing pays twice.
enum class PayCause {
  Tap,     // a button, a menu, a scene's load or a mission's result: something the game logs
  Advert,  // the advert shown last paid it or doubled it
  Play,    // the game's own play (a landing, a pickup, a banked drift): at most once a frame
  Script,  // a test script set the value directly: no payout at all
};

// Every change of a balance names the component and operation that made it.
struct PayReason {
  std::string_view source;  // "Component.operation"
  PayCause cause = PayCause::Tap;
};

struct IntKey {
  std::string name;
  int absent = 0;

  int get() const;
  void set(int value) const;
  bool exists() const;
  // Adds to a stored count (charges, spins, boosts) with checked_add; a change is journaled with `why`.
  void add(int amount, const PayReason& why) const;
};

struct FloatKey {
  std::string name;
  float absent = 0.0f;

  float get() const;
  void set(float value) const;
  bool exists() const;
};

struct StringKey {
  std::string name;
  std::string absent{};

  std::string get() const;
  void set(std::string_view value) const;
  bool exists() const;
};

struct SaveKeys {
  // Currencies and consumables.
  static inline const IntKey coins{"coins"};
  static inline const IntKey gems{"gems"};
  static inline const IntKey NOS{"NOS"};
  static inline const IntKey JumpCar{"JumpCar"};
  static inline const IntKey SpinAvail{"SpinAvail"};
  // Only its presence counts: the first-launch grant was made.
  static inline const IntKey OnceOne{"OnceOne"};

  // Progress and selection.
  static inline const IntKey Level{"Level", 1};
  static inline const IntKey LevelRace{"LevelRace", 1};
  static inline const IntKey LevelDrift{"LevelDrift", 1};
  static inline const IntKey LevelWood{"LevelWood", 1};
  static inline const IntKey playMode{"playMode", 1};
  static inline const IntKey Mode{"Mode"};
  static inline const IntKey selectedPlayer{"selectedPlayer"};
  // "UnlockedPlayer" followed by the vehicle's playerID in decimal.
  static StringKey UnlockedPlayer(int playerID);

  // Settings. The menus create "musicVolume" as 1.0 when they find it absent.
  static inline const FloatKey musicVolume{"musicVolume"};
  static inline const IntKey cotrolset{"cotrolset"};
  static inline const IntKey GRAPH{"GRAPH"};
  static inline const StringKey QualityLevel{"QualityLevel"};
  // Accessibility: a colour-blind-safe palette (1) or the game's own colours (0), the interface's size as
  // a factor of its layouts, held keys toggled by a press (1) or held (0), camera shake reduced (1).
  static inline const IntKey ColourSafe{"ColourSafe"};
  static inline const FloatKey UiScale{"UiScale", 1.0f};
  static inline const IntKey ToggleKeys{"ToggleKeys"};
  static inline const IntKey ReducedShake{"ReducedShake"};

  // Keys of the wheel, timers, rating, pet and daily calendar.
  static inline const IntKey RadomValue{"RadomValue"};
  static inline const IntKey FirstTime{"FirstTime"};
  static inline const IntKey Spin{"Spin"};
  static inline const IntKey COINS_COUNT{"COINS_COUNT"};
  static inline const StringKey TIMER_KEY{"TIMER_KEY"};
  static inline const IntKey RateUsStatus{"RateUsStatus"};
  static inline const IntKey testDrive{"testDrive"};
  static inline const IntKey loadInterstitialAD{"loadInterstitialAD"};
  // "Day" followed by the calendar slot 0 to 6 in decimal.
  static IntKey Day(int slot);
  static inline const IntKey lastClaimedDay{"lastClaimedDay"};
  static inline const IntKey clicked{"clicked"};
  static inline const StringKey LastClaimed{"LastClaimed"};
  static inline const StringKey LeaveTimeData{"LeaveTimeData"};
  static inline const FloatKey Timepassed{"Timepassed"};
};

// The value that marks a vehicle as unlocked; the compare is exact.
inline constexpr std::string_view kPurchased = "Purchased";

bool is_player_unlocked(int playerID);
void unlock_player(int playerID);
