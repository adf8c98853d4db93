// A parameterless multicast callback. Subscribers run synchronously, in subscription order, when it is
// raised; a subscriber bound to a component is skipped once that component is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/weak_callback.hpp"

class Multicast {
 public:
  using Token = uint64_t;

  Token subscribe(std::function<void()> fn);
  template <class T, class C>
  Token subscribe(T& target, void (C::*op)()) {
    return add(stv::Ref<stv::Component>(target), stv::weak_callback(target, op));
  }
  void unsubscribe(Token token);
  // Every subscription bound to `target`.
  void unsubscribe(const stv::Component& target);

  // Subscriptions whose component, if any, still lives.
  size_t size() const;
  bool empty() const { return size() == 0; }

  // Runs the subscribers of the moment; changes made while it runs apply to the next raise.
  void raise();

 private:
  struct Entry {
    Token token;
    stv::Ref<stv::Component> owner;  // empty for a free function
    std::function<void()> fn;
  };

  Token add(stv::Ref<stv::Component> owner, std::function<void()> fn);
  static bool alive(const Entry& e);

  std::vector<Entry> entries_;
  Token next_token_ = 1;
};
