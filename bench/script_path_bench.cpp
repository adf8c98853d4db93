// Resolving an object path that does not exist walks it once: the time per part of a long path stays
// that of a short one (a walk per prefix made it grow with the length).
#include <memory>
#include <string>

#include "harness.hpp"
#include "platform/engine/engine.hpp"
#include "scenario/names.hpp"
#include "scenario/script_failure.hpp"

namespace {

// One item is one part of the path: each call resolves the whole path once per `parts` items.
bench::Setup unknown_path(int parts) {
  return [parts] {
    auto engine = std::make_shared<stv::Engine>();
    stv::SceneObject& root = engine->create_object("Canvas");
    engine->create_object("Group", &root);
    auto name = std::make_shared<scenario::ObjectName>();
    name->path = {"Canvas", "Group"};
    name->text = "Canvas/Group";
    for (int i = 0; i < parts; ++i) {
      name->path.push_back("x");
      name->text += "/x";
    }
    const auto resolve = [engine, name] {
      try {
        scenario::resolve_object(*engine, *name);
      } catch (const scenario::ScriptFailure& f) {
        return std::string(f.what());
      }
      return std::string();
    };
    // Both lengths fail the same way, at the same place.
    bench::require(resolve().ends_with("Canvas/Group has no child \"x\" (it has no children)"),
                   "the path stops at Canvas/Group");
    return bench::Batch([resolve, parts](int64_t n) {
      for (int64_t i = 0; i < n; i += parts) {
        std::string message = resolve();
        bench::keep(message);
      }
    });
  };
}

STV_BENCH_REGISTER(bench::ratio("unknown object path, time per part at 20,000 parts vs 1,000",
                                unknown_path(20000), unknown_path(1000), 2.0));

}  // namespace
