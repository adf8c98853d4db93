/*
 * Appends lines, hands each to the sink and drops the oldest beyond capacity, counting them in
 * dropped_ so that line numbers map to deque positions.
 */
#include "platform/engine/log.hpp"

#include <algorithm>

namespace stv {

void Log::write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text), frame_});
  if (sink_) sink_(lines_.back());
  trim();
}

void Log::trim() {
  while (lines_.size() > capacity_) {
    lines_.pop_front();
    ++dropped_;
  }
}

const LogLine* Log::line(size_t number) const {
  return number >= dropped_ && number < written() ? &lines_[number - dropped_] : nullptr;
}

int Log::count(std::string_view text, size_t from) const {
  int n = 0;
  // Raising `from` to dropped_ first keeps the unsigned subtraction from wrapping.
  for (size_t i = std::max(from, dropped_) - dropped_; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) ++n;
  return n;
}

void Log::clear() {
  // Cleared lines count as dropped, so numbering continues.
  dropped_ += lines_.size();
  lines_.clear();
}

void Log::set_capacity(size_t lines) {
  capacity_ = std::max<size_t>(lines, 1);
  trim();
}

}  // namespace stv
