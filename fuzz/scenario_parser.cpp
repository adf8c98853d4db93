// Any text given to the scenario runner is parsed and then played, each input in a fresh game state and
// save folder of its own: it ends in a pass, a failed check or a located error, never in a crash. The
// `content` lines change a copy of the shipped content, as in a real run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string_view>

#include "scenario/runner.hpp"
#include "scenario/script_parser.hpp"
#include "scenes/content_loader.hpp"

namespace {

// Enough frames to boot, load a scene and play a few seconds; `wait 1h` must not stall the fuzzer.
constexpr double kMaxFrames = 600;

const GameContent& shipped_content() {
  static const GameContent content = load_game_content(STV_CONTENT_DIR);
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const scenario::ParseResult parsed = scenario::parse_script(text, "fuzz.scn");
  if (parsed.error && (parsed.error->line < 1 || parsed.error->column < 1 || parsed.error->message.empty()))
    __builtin_trap();
  if (parsed.error) return 0;

  scenario::RunOptions options;
  options.content_dir = STV_CONTENT_DIR;
  // The runner's time limit, read off a clock that moves one second per frame: a bound in frames, the
  // same on any machine.
  auto clock = std::make_shared<double>(0);
  options.timeout.seconds = kMaxFrames;
  options.timeout.now = [clock] { return (*clock)++; };
  std::ostringstream out;
  const scenario::ScriptResult result =
      scenario::run_script_text(text, "fuzz.scn", shipped_content(), options, out);
  if (result.status != scenario::ScriptResult::Status::Passed && result.message.empty()) __builtin_trap();
  return 0;
}
