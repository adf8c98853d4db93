/*
 * Keeps callbacks in subscription order under increasing tokens; raise() drops the entries whose
 * component is gone, then calls a copy of the list, so a subscriber can add or remove entries
 * without disturbing the loop.
 */
#include "core/multicast.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"

Multicast::Token Multicast::subscribe(std::function<void()> fn) {
  return add({}, std::move(fn));
}

Multicast::Token Multicast::add(stv::Ref<stv::Component> owner, std::function<void()> fn) {
  Token token = next_token_++;
  entries_.push_back({token, owner, std::move(fn)});
  return token;
}

void Multicast::unsubscribe(Token token) {
  std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

void Multicast::unsubscribe(const stv::Component& target) {
  std::erase_if(entries_, [id = target.slot_id()](const Entry& e) { return e.owner.id() == id; });
}

// Generation 0 marks an entry that had no owner from the start, which never expires.
bool Multicast::alive(const Entry& e) {
  return e.owner.id().generation == 0 || e.owner;
}

size_t Multicast::size() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), alive));
}

void Multicast::raise() {
  std::erase_if(entries_, [](const Entry& e) { return !alive(e); });
  const auto snapshot = entries_;
  for (const Entry& e : snapshot) e.fn();
}
