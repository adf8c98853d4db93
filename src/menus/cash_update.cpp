/*
 * Keeps a text equal to the coin or gem balance by subscribing to the matching callback of the
 * save data. awake has to run first, because followed and updateCash read the pointer it sets.
 */
#include "menus/cash_update.hpp"

#include <string>

#include "core/save_data.hpp"

void CashUpdate::awake() {
  database = &SaveData::Instance();
}

Multicast* CashUpdate::followed() {
  if (cash) return &database->allCashUpdate;
  if (gems) return &database->allGemsUpdate;
  return nullptr;
}

void CashUpdate::on_enable() {
  subscribed_to_ = followed();
  // With neither flag set there is nothing to follow, and on_disable then has nothing to cancel.
  if (subscribed_to_) subscription_ = subscribed_to_->subscribe(*this, &CashUpdate::updateCash);
}

void CashUpdate::on_disable() {
  if (subscribed_to_) subscribed_to_->unsubscribe(subscription_);
  subscribed_to_ = nullptr;
}

void CashUpdate::start() {
  updateCash();
}

void CashUpdate::updateCash() {
  if (cash) {
    if (stv::Text* t = CashText.get()) t->text = std::to_string(database->Coins());
  } else if (gems) {
    if (stv::Text* t = GemsText.get()) t->text = std::to_string(database->Gems());
  }
}

void CashUpdate::describe(stv::TypeBuilder<CashUpdate>& t) {
  t.field("cash", &CashUpdate::cash)
      .field("gems", &CashUpdate::gems)
      .op("updateCash", &CashUpdate::updateCash);
}
