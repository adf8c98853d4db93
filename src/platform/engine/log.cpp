#include "platform/engine/log.hpp"

namespace stv {

void Log::write(LogLevel level, std::string_view text) {
  lines_.push_back({level, std::string(text), frame_});
  if (sink_) sink_(lines_.back());
}

int Log::count(std::string_view text, size_t from) const {
  int n = 0;
  for (size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace stv
