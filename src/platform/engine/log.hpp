// The engine's log: plain and error lines, passed to an optional sink and kept for checks. It keeps the
// newest `capacity()` lines, so a long session does not grow without limit; lines are numbered from the
// first ever written, so a mark taken with `written()` stays valid as older lines go.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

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
  static constexpr size_t kDefaultCapacity = 20000;

  void plain(std::string_view text) { write(LogLevel::Plain, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);

  // The lines kept, oldest first.
  const std::deque<LogLine>& lines() const { return lines_; }
  // Lines ever written: the number the next line gets.
  size_t written() const { return dropped_ + lines_.size(); }
  // The number of the oldest line kept; a window that starts before it has lost lines.
  size_t first_kept() const { return dropped_; }
  // The line with this number, or null when it was dropped or not yet written.
  const LogLine* line(size_t number) const;
  // Kept lines containing `text`, counted from line number `from`.
  int count(std::string_view text, size_t from = 0) const;
  void clear();

  size_t capacity() const { return capacity_; }
  // At least one line; older lines beyond it go at once.
  void set_capacity(size_t lines);

  void set_sink(Sink sink) { sink_ = std::move(sink); }
  void set_frame(long frame) { frame_ = frame; }

 private:
  void trim();

  std::deque<LogLine> lines_;
  size_t dropped_ = 0;
  size_t capacity_ = kDefaultCapacity;
  Sink sink_;
  long frame_ = 0;
};

}  // namespace stv
