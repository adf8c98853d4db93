// Registrations that end with their owner: a system of the frame loop, a listener of a list. Ending
// one is safe whichever goes first, the registration or what it registered in, so an owner keeps its
// registrations as members and writes no destructor for them.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace stv {

class Registration {
 public:
  Registration() = default;
  // `end` undoes the registration; it must itself check that what it registered in still exists.
  explicit Registration(std::function<void()> end) : end_(std::move(end)) {}
  Registration(Registration&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  Registration& operator=(Registration&& other) noexcept {
    if (this != &other) {
      reset();
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { reset(); }

  // Ends the registration now; a second call does nothing.
  void reset() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }
  explicit operator bool() const { return static_cast<bool>(end_); }

 private:
  std::function<void()> end_;
};

// Listeners told of each event in the order they were added. A listener added while the list calls
// hears the next event; one ended while the list calls is not called after that.
template <class Event>
class Listeners {
 public:
  using Listener = std::function<void(const Event&)>;

  [[nodiscard]] Registration add(Listener listener) {
    auto node = std::make_shared<Node>(Node{std::move(listener)});
    nodes_->push_back(node);
    return Registration([nodes = std::weak_ptr<Nodes>(nodes_), node = std::weak_ptr<Node>(node)] {
      auto live = nodes.lock();
      auto ended = node.lock();
      if (!live || !ended) return;
      ended->ended = true;
      std::erase(*live, ended);
    });
  }

  void call(const Event& event) const {
    // Over a copy: a listener may add or end listeners, its own too, while it runs.
    const Nodes nodes = *nodes_;
    for (const auto& node : nodes)
      if (!node->ended) node->fn(event);
  }
  size_t size() const { return nodes_->size(); }

 private:
  struct Node {
    Listener fn;
    bool ended = false;
  };
  using Nodes = std::vector<std::shared_ptr<Node>>;
  std::shared_ptr<Nodes> nodes_ = std::make_shared<Nodes>();
};

}  // namespace stv
