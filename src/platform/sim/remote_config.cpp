/*
 * Keeps three layers of values: defaults, fetched and active. A fetch reads the file, lays the
 * script's values on top and stores the result as fetched; activate then copies it to active, and
 * only from there do the getters see it. Lookups try active first, then defaults. Completion
 * callbacks go through the queue, so a status or value changes when the queue runs, not when the
 * method is called.
 */
#include "platform/sim/remote_config.hpp"
#include "platform/engine/echo.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/content/content.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/network.hpp"

namespace stv {

namespace {
std::string lower(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

SimulatedRemoteConfig::SimulatedRemoteConfig(Engine& engine) : engine_(engine), queue_(engine) {}

void SimulatedRemoteConfig::set_defaults(Values defaults, std::function<void()> done) {
  // The new defaults replace the old set entirely and take effect at once; only the callback waits
  // for the queue.
  defaults_.clear();
  for (auto& [key, text] : defaults) defaults_[key] = {text, "defaults"};
  queue_.post(0, [done = std::move(done)] {
    if (done) done();
  });
}

std::optional<std::map<std::string, std::string>> parse_remote_config(std::string_view text,
                                                                      const std::string& source, Log& log) {
  try {
    std::map<std::string, std::string> out;
    // A ContentError part-way through discards the members already read as well, so a text is
    // accepted whole or not at all.
    for (const auto& [key, value] : parse_content(text, source).members()) out[key] = value.to_scalar_text();
    return out;
  } catch (const ContentError& e) {
    log.error(std::string(e.what()) + "; its values are ignored");
    return std::nullopt;
  }
}

std::optional<SimulatedRemoteConfig::Entries> SimulatedRemoteConfig::read_file() const {
  Entries out;
  // No folder or no file is a normal case and gives an empty set; nullopt is kept for a file that
  // exists but cannot be read or parsed.
  if (folder_.empty()) return out;
  const std::filesystem::path file = folder_ / kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return out;
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || std::filesystem::is_directory(file, ec)) {
    engine_.log().error(stv::echoed(name) + ": cannot be read; its values are ignored");
    return std::nullopt;
  }
  auto values = parse_remote_config(text.str(), name, engine_.log());
  if (!values) return std::nullopt;
  for (auto& [key, value] : *values) out[key] = {std::move(value), name};
  return out;
}

void SimulatedRemoteConfig::fetch(double cache_expiration_seconds, std::function<void()> done) {
  const double now = engine_.time().unscaled_time;
  status_ = FetchStatus::Pending;
  bool ok = !fetch_fails_ && engine_.service<Network>().reachable();
  // With a last success at 100 and an expiration of 3600, a fetch at 3000 is served from fetched_,
  // while one at 3700 reads the file again.
  const bool cached = last_success_ && now < *last_success_ + cache_expiration_seconds;
  Entries values = fetched_;
  if (ok && !cached) {
    // An unreadable file counts as empty here, so the fetch still succeeds and the script's values
    // still apply.
    values = read_file().value_or(Entries{});
    for (const auto& [key, text] : script_values_)
      if (text)
        values[key] = {*text, "remote set"};
      else
        values.erase(key);
  }
  queue_.post(0, [this, ok, now, values = std::move(values), done = std::move(done)] {
    status_ = ok ? FetchStatus::Success : FetchStatus::Failure;
    // A failed fetch leaves the earlier fetched values and the time of the last success as they
    // were.
    if (ok) {
      fetched_ = values;
      last_success_ = now;
    }
    if (done) done();
  });
}

void SimulatedRemoteConfig::activate(std::function<void(bool)> done) {
  queue_.post(0, [this, done = std::move(done)] {
    // The size test catches removed keys: going from {a, b} to {a} compares 1 with 2. With equal
    // sizes, a replaced key is found by the loop. A different source with the same text is no
    // change.
    bool changed = fetched_.size() != active_.size();
    for (const auto& [key, entry] : fetched_) {
      auto it = active_.find(key);
      if (it == active_.end() || it->second.text != entry.text) changed = true;
    }
    active_ = fetched_;
    if (done) done(changed);
  });
}

const SimulatedRemoteConfig::Entry* SimulatedRemoteConfig::find(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return &it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
  return nullptr;
}

bool SimulatedRemoteConfig::get_bool(const std::string& key) const {
  const Entry* e = find(key);
  if (!e) return false;
  const std::string t = lower(e->text);
  if (t == "true" || t == "1") return true;
  // Empty text reads as false without an error line.
  if (t == "false" || t == "0" || t.empty()) return false;
  engine_.log().error(stv::echoed(e->source) + ": " + stv::quoted(key) + ": " + stv::quoted(e->text) +
                      " is not a boolean; read as false");
  return false;
}

double SimulatedRemoteConfig::get_double(const std::string& key) const {
  const Entry* e = find(key);
  if (!e) return 0;
  double v = 0;
  const char* first = e->text.data();
  const char* last = first + e->text.size();
  auto [end, ec] = std::from_chars(first, last, v);
  // The whole text must be one finite number: "12abc" stops before the end, and "inf" parses but
  // is not finite, so both are logged and read as 0.
  if (ec == std::errc() && end == last && std::isfinite(v)) return v;
  engine_.log().error(stv::echoed(e->source) + ": " + stv::quoted(key) + ": " + stv::quoted(e->text) +
                      " is not a number; read as 0");
  return 0;
}

}  // namespace stv
