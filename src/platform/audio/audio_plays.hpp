// Every sound started, in order: what tests and scenario checks read (a headless game plays nothing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stv {

struct AudioPlay {
  std::string clip;
  std::string source;  // name of the source's object
  long frame;
  bool one_shot;
  float volume;  // what the listener would hear: source volume x master volume, 0 when muted
};

class AudioPlays {
 public:
  void add(AudioPlay play) { plays_.push_back(std::move(play)); }
  const std::vector<AudioPlay>& all() const { return plays_; }
  // Plays of `clip` from index `from` on.
  int count(std::string_view clip, size_t from = 0) const;

 private:
  std::vector<AudioPlay> plays_;
};

}  // namespace stv
