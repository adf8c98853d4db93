#include "core/payout_journal.hpp"

#include <map>
#include <string>

#include "core/game_prefs.hpp"
#include "core/play_mode.hpp"
#include "core/save_data.hpp"
#include "platform/sdk/shown_ads.hpp"

namespace {

// The advert each source was last paid by, as its number among the adverts shown.
struct AdvertsCredited {
  std::map<std::string, size_t> by_source;
};

struct ModeLevel {
  const char* mode;
  int level;
};

// The mission mode the game is in and the level of it the results would read.
ModeLevel mode_level(const SaveData& save) {
  switch (stored_play_mode()) {
    case PlayMode::Race:
      return {"Race", save.CurrentLevelRace};
    case PlayMode::MegaRamp:
      return {"MegaRamp", save.CurrentLevelDrift};
    case PlayMode::WoodenRamp:
      return {"WoodenRamp", save.CurrentLevelWood};
    case PlayMode::FreeRoam:
      break;
  }
  return {"FreeRoam", save.CurrentLevel};
}

}  // namespace

std::string_view cause_name(PayCause cause) {
  switch (cause) {
    case PayCause::Tap:
      return "tap";
    case PayCause::Advert:
      return "advert";
    case PayCause::Play:
      return "play";
    case PayCause::Script:
      return "script";
  }
  return "?";
}

const std::vector<const IntKey*>& journaled_keys() {
  static const std::vector<const IntKey*> keys = {&SaveKeys::coins, &SaveKeys::gems, &SaveKeys::NOS,
                                                  &SaveKeys::JumpCar, &SaveKeys::SpinAvail};
  return keys;
}

bool is_journaled(std::string_view key) {
  for (const IntKey* k : journaled_keys())
    if (k->name == key) return true;
  return false;
}

void journal_change(std::string_view key, double before, double after, const PayReason& why) {
  if (after == before) return;
  stv::Engine& engine = stv::Engine::current();
  const ModeLevel where = mode_level(SaveData::Instance());
  stv::JournalRow row;
  row.frame = engine.time().frame_count;
  row.key = std::string(key);
  row.change = after - before;
  row.balance = after;
  row.source = std::string(why.source);
  row.mode = where.mode;
  row.level = where.level;
  row.cause = std::string(cause_name(why.cause));
  // The advert that paid is the one shown last (its format and its number among this run's adverts),
  // once for each source: a reward granted again with no advert shown since (an interstitial that was
  // not ready) names none.
  const auto& shown = engine.service<stv::ShownAds>().all();
  size_t& credited = engine.service<AdvertsCredited>().by_source[row.source];
  if (why.cause == PayCause::Advert && !shown.empty() && credited != shown.size()) {
    credited = shown.size();
    row.advert =
        std::string(stv::shown_format_name(shown.back().format)) + " #" + std::to_string(shown.size());
  }
  prefs().journal(std::move(row));
}
