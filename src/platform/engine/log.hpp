// The engine's log: plain and error lines, kept for checks and passed to an optional sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stv {

enum class LogLevel { Plain, Error };

struct LogLine {
  LogLevel level;
  std::string text;
  long frame;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void plain(std::string_view text) { write(LogLevel::Plain, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines containing `text`, counted from line index `from`.
  int count(std::string_view text, size_t from = 0) const;
  void clear() { lines_.clear(); }

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  void set_frame(long frame) { frame_ = frame; }

 private:
  std::vector<LogLine> lines_;
  Sink sink_;
  long frame_ = 0;
};

}  // namespace stv
