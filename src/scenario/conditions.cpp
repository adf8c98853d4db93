// The conditions of expect and wait-until: what each asks for and what it saw.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_prefs.hpp"
#include "platform/audio/audio_plays.hpp"
#include "platform/engine/echo.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/sdk/shown_ads.hpp"
#include "platform/services/application.hpp"
#include "platform/sim/analytics_client.hpp"
#include "platform/sim/consent_sdk.hpp"
#include "platform/sim/os_bridge.hpp"
#include "platform/sim/primary_ads.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/color_field.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicles/vehicle_controller.hpp"
#include "scenario/executor.hpp"
#include "scenario/members.hpp"
#include "scenario/names.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/state_hash.hpp"

namespace scenario {

namespace {

// An absolute margin that absorbs float rounding, such as 0.3f widening to about 0.30000001. It
// does not grow with the value: near 10000 neighbouring floats already lie about 0.001 apart, so
// equality there needs the same float.
constexpr double kFloatTolerance = 1e-4;
// Smaller than one step of an 8-bit channel (1/255, about 0.004), so neighbouring 8-bit colours
// still differ.
constexpr float kColorTolerance = 1e-3f;

std::string number(double v) {
  char buf[32];
  // %g keeps six significant digits, so values that compare as different can print alike:
  // 1000.0002 shows as 1000.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Only == and != use the tolerance; the ordering operators are exact, so 0.99995 is both equal to
// 1 and less than 1. A NaN fails every operator, != included. Contains has no meaning for numbers
// and gives false.
bool compare(double a, CompareOp op, double b) {
  switch (op) {
    case CompareOp::Eq:
      return std::fabs(a - b) <= kFloatTolerance;
    case CompareOp::Ne:
      return std::fabs(a - b) > kFloatTolerance;
    case CompareOp::Lt:
      return a < b;
    case CompareOp::Le:
      return a <= b;
    case CompareOp::Gt:
      return a > b;
    case CompareOp::Ge:
      return a >= b;
    case CompareOp::Contains:
      break;
  }
  return false;
}

// Exact comparison for whole numbers. Callers cast the first argument to long long to select this
// overload; with two plain ints the call would be ambiguous between this one and the double one.
bool compare(long long a, CompareOp op, long long b) {
  switch (op) {
    case CompareOp::Eq:
      return a == b;
    case CompareOp::Ne:
      return a != b;
    case CompareOp::Lt:
      return a < b;
    case CompareOp::Le:
      return a <= b;
    case CompareOp::Gt:
      return a > b;
    case CompareOp::Ge:
      return a >= b;
    case CompareOp::Contains:
      break;
  }
  return false;
}

// Case matters, and an empty b is contained in every text. An ordering operator ends in
// cannot_run, which must not return, since nothing is returned after it; what names the compared
// thing in that message.
bool compare(const std::string& a, CompareOp op, const std::string& b, const std::string& what) {
  switch (op) {
    case CompareOp::Eq:
      return a == b;
    case CompareOp::Ne:
      return a != b;
    case CompareOp::Contains:
      return a.find(b) != std::string::npos;
    default:
      cannot_run(what + ": texts compare with ==, != or contains");
  }
}

// The default branch words equality. Ordering operators do not get this far from the text check:
// its braced result is evaluated left to right, and compare refuses them first.
std::string text_wanted(CompareOp op, const std::string& text) {
  switch (op) {
    case CompareOp::Ne:
      return "text other than " + stv::quoted(text);
    case CompareOp::Contains:
      return "text containing " + stv::quoted(text);
    default:
      return "text " + stv::quoted(text);
  }
}

// The last few entries of a record window, to show what did happen.
std::string recent(const std::vector<std::string>& entries, const char* what) {
  if (entries.empty()) return "no " + std::string(what) + " since the mark";
  std::string out;
  // Starts at the sixth entry from the end; the size test also keeps the unsigned subtraction from
  // wrapping on short lists. With 8 entries it starts at index 2 and the text opens with "... ".
  const size_t first = entries.size() > 6 ? entries.size() - 6 : 0;
  for (size_t i = first; i < entries.size(); ++i) out += (i > first ? ", " : "") + stv::quoted(entries[i]);
  return (first > 0 ? "... " : "") + out;
}

}  // namespace

Verdict Executor::check(const SceneIs& c) {
  const std::string& now = engine().scenes().active_scene_name();
  return {now == c.scene, "scene " + c.scene, now.empty() ? "no scene loaded" : "scene " + now};
}

Verdict Executor::check(const ActiveIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  const bool active = o.active_in_hierarchy();
  std::string seen = active ? "it active" : "it inactive";
  // The object's own flag is on but it is still inactive, so a parent is the cause. The nearest
  // one that is switched off is named; an object switched off itself gets no such note.
  if (!active && o.active_self())
    for (const stv::SceneObject* p = o.parent(); p; p = p->parent())
      if (!p->active_self()) {
        seen += " (its parent " + p->path() + " is inactive)";
        break;
      }
  return {active == c.active, o.path() + (c.active ? " active" : " inactive"), seen};
}

Verdict Executor::check(const ExistsIs& c) {
  // Works on the list of matches because finding nothing is a valid answer here, and the one
  // wanted when the script expects the object gone.
  std::vector<stv::SceneObject*> found = match_objects(engine(), c.object);
  std::string seen = found.empty() ? "none" : "";
  // Names at most four matches, to keep the message short; the verdict depends only on whether
  // there were any.
  for (size_t i = 0; i < found.size() && i < 4; ++i) seen += (i ? ", " : "") + found[i]->path();
  // The two flags are opposites when the check holds: an empty list satisfies "gone", a filled one
  // satisfies "exists".
  return {found.empty() != c.exists,
          c.exists ? "an object " + stv::quoted(c.object.text) : stv::quoted(c.object.text) + " gone", seen};
}

Verdict Executor::check(const TextIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  const auto& text = require_component<stv::Text>(o, "Text", "text").text;
  return {compare(text, c.op, c.text, "text"), text_wanted(c.op, c.text), stv::quoted(text)};
}

// Reads one number from the component that the kind asks for and compares it as a double, with the
// tolerance covering the widening from float. The label starts as "fill" and the other kinds
// replace it.
Verdict Executor::check(const NumberIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  double v = 0;
  const char* what = "fill";
  switch (c.what) {
    case NumberIs::What::Fill:
      v = require_component<stv::Image>(o, "Image", "fill").fill_amount();
      break;
    case NumberIs::What::Alpha:
      what = "alpha";
      v = require_component<stv::CanvasGroup>(o, "CanvasGroup", "alpha").alpha();
      break;
    case NumberIs::What::Value:
      what = "value";
      // An object with both components is judged by its Slider. One with neither stops the check
      // instead of comparing the initial 0.
      if (auto* slider = o.get_component<stv::Slider>())
        v = slider->value();
      else if (auto* bar = o.get_component<stv::Scrollbar>())
        v = bar->value();
      else
        cannot_run_for(o, "Slider or Scrollbar", "value");
      break;
  }
  return {compare(v, c.op, c.value), std::string(what) + " " + op_text(c.op) + " " + number(c.value),
          number(v)};
}

Verdict Executor::check(const ColorIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  stv::Color seen;
  // Text comes before Image, so an object with both is judged by its text colour. All four
  // channels have to match, alpha included.
  if (auto* t = o.get_component<stv::Text>())
    seen = t->color;
  else if (auto* i = o.get_component<stv::Image>())
    seen = i->color;
  else
    cannot_run_for(o, "Text or Image", "colour");
  const bool holds =
      std::fabs(seen.r - c.color.r) <= kColorTolerance && std::fabs(seen.g - c.color.g) <= kColorTolerance &&
      std::fabs(seen.b - c.color.b) <= kColorTolerance && std::fabs(seen.a - c.color.a) <= kColorTolerance;
  return {holds, "colour " + stv::color_text(c.color), stv::color_text(seen)};
}

Verdict Executor::check(const InteractableIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  // Reads the button's own flag; an inactive parent or a CanvasGroup above it does not enter into
  // the verdict.
  const bool on = require_component<stv::Button>(o, "Button", "interactable state").interactable;
  return {on == c.interactable, o.path() + (c.interactable ? " interactable" : " not interactable"),
          on ? "it interactable" : "it not interactable"};
}

// Measures between the two objects' transform positions, not their surfaces, and a distance equal
// to the limit still holds.
Verdict Executor::check(const NearIs& c) {
  const stv::Vec3 a = resolve_object(engine(), c.object).transform().position();
  const stv::Vec3 b = resolve_object(engine(), c.other).transform().position();
  const double apart = (a - b).magnitude();
  return {apart <= c.within,
          "at most " + stv::to_display(stv::Value(static_cast<float>(c.within))) + " apart",
          stv::to_display(stv::Value(static_cast<float>(apart))) + " apart"};
}

// The type in the store decides how the value is compared. A wanted value of an unsuitable type
// makes the check fail with a message that names the stored type, instead of stopping the script.
Verdict Executor::check(const PrefIs& c) {
  const stv::PrefStore& store = prefs();
  const std::string expected =
      "pref " + stv::quoted(c.key) + " " + op_text(c.op) + " " + stv::to_display(c.value);
  const auto type = store.type_of(c.key);
  // An absent preference fails every operator, != too: "not 5" needs a stored value that differs
  // from 5.
  if (!type) return {false, expected, "it absent"};
  switch (*type) {
    case stv::PrefType::Int: {
      const int v = store.get_int(c.key);
      // An integer preference takes only an integer: a stored 2 does not match a wanted 2.0.
      if (auto* i = std::get_if<int>(&c.value))
        return {compare(static_cast<long long>(v), c.op, *i), expected, std::to_string(v)};
      return {false, expected, "the integer " + std::to_string(v)};
    }
    case stv::PrefType::Float: {
      const float v = store.get_float(c.key);
      // A float preference also accepts a whole number, so a stored 2.0 matches a wanted 2. The
      // kind is tested first because std::get throws on the wrong alternative.
      if (stv::kind_of(c.value) == stv::ValueKind::Int || stv::kind_of(c.value) == stv::ValueKind::Float) {
        const double want =
            stv::kind_of(c.value) == stv::ValueKind::Int ? std::get<int>(c.value) : std::get<float>(c.value);
        return {compare(static_cast<double>(v), c.op, want), expected, number(v)};
      }
      return {false, expected, "the number " + number(v)};
    }
    case stv::PrefType::String: {
      const std::string v = store.get_string(c.key);
      if (auto* s = std::get_if<std::string>(&c.value))
        return {compare(v, c.op, *s, "pref " + stv::quoted(c.key)), expected, stv::quoted(v)};
      return {false, expected, "the text " + stv::quoted(v)};
    }
  }
  return {false, expected, "?"};
}

Verdict Executor::check(const PrefTypeIs& c) {
  const auto type = prefs().type_of(c.key);
  const char* now = !type                           ? "absent"
                    : *type == stv::PrefType::Int   ? "int"
                    : *type == stv::PrefType::Float ? "float"
                                                    : "string";
  // An absent preference fails whatever type was asked for, because the test on type comes before
  // the comparison of names.
  return {type && c.type == now, "pref " + stv::quoted(c.key) + " stored as " + c.type,
          type ? std::string("it stored as ") + now : "it absent"};
}

Verdict Executor::check(const PrefAbsent& c) {
  const stv::PrefStore& store = prefs();
  const auto type = store.type_of(c.key);
  std::string seen = "it absent";
  // An empty optional equals none of the enumerators, so an absent preference passes through the
  // chain and keeps the text "it absent".
  if (type == stv::PrefType::Int)
    seen = "the integer " + std::to_string(store.get_int(c.key));
  else if (type == stv::PrefType::Float)
    seen = "the number " + number(store.get_float(c.key));
  else if (type == stv::PrefType::String)
    seen = "the text " + stv::quoted(store.get_string(c.key));
  return {!type, "pref " + stv::quoted(c.key) + " absent", seen};
}

Verdict Executor::check(const FieldIs& c) {
  FieldAccess f = resolve_field(engine(), c.field);
  // The wanted value is converted to the field's own kind before anything else, so the std::get
  // calls below can read both sides as the same type. For floats this also rounds both sides
  // alike.
  const stv::Value want = convert_value(c.value, f.kind, f.name);
  const stv::Value have = f.get();
  const std::string expected = f.name + " " + op_text(c.op) + " " + stv::to_display(want);
  const std::string seen = stv::to_display(have);
  // Tested ahead of the switch because the number overloads answer contains with a plain false,
  // which would look like a failed expectation rather than a wrong script.
  if (c.op == CompareOp::Contains && f.kind != stv::ValueKind::String)
    cannot_run(f.name + ": contains compares texts");
  switch (f.kind) {
    case stv::ValueKind::Int:
      return {compare(static_cast<long long>(std::get<int>(have)), c.op, std::get<int>(want)), expected,
              seen};
    case stv::ValueKind::Float:
      return {compare(double(std::get<float>(have)), c.op, double(std::get<float>(want))), expected, seen};
    case stv::ValueKind::String:
      return {compare(std::get<std::string>(have), c.op, std::get<std::string>(want), f.name), expected,
              seen};
    case stv::ValueKind::Bool:
      if (c.op != CompareOp::Eq && c.op != CompareOp::Ne)
        cannot_run(f.name + ": true and false compare with == or !=");
      // "Same value" has to equal "operator is ==". Having true and wanting != false gives false
      // == false, so the check holds.
      return {(std::get<bool>(have) == std::get<bool>(want)) == (c.op == CompareOp::Eq), expected, seen};
    default:
      cannot_run(f.name + " cannot be compared");
  }
}

namespace {

// The effective scale, the game's own and the holds, as a check shows them.
std::string time_state(const stv::Time& t) {
  std::string held;
  for (const std::string& h : t.holds) held += (held.empty() ? "" : ", ") + h;
  return number(t.effective_time_scale()) + " (game scale " + number(t.time_scale) + ", " +
         (held.empty() ? "no hold" : "held by " + held) + ")";
}

}  // namespace

Verdict Executor::check(const TimescaleIs& c) {
  const stv::Time& t = engine().time();
  // Compares either the game's own scale or the effective one, which includes the holds. The text
  // shows both in each case, so a failure tells which of them set the speed.
  const double scale = c.game ? t.time_scale : t.effective_time_scale();
  return {compare(scale, c.op, c.value),
          std::string(c.game ? "game-timescale " : "timescale ") + op_text(c.op) + " " + number(c.value),
          time_state(t)};
}

Verdict Executor::check(const TimeHoldsAre& c) {
  // Sorted and stripped of repeats, because the comparison with the engine's holds goes element by
  // element: b, a, b becomes a, b. The expected text keeps the names as the script wrote them.
  std::vector<std::string> want = c.names;
  std::sort(want.begin(), want.end());
  want.erase(std::unique(want.begin(), want.end()), want.end());
  std::string expected = "time-holds";
  for (const std::string& n : c.names) expected += " " + n;
  if (c.names.empty()) expected += " (none)";
  return {want == engine().time().holds, expected, "timescale " + time_state(engine().time())};
}

// Counts matching entries recorded since the mark. window_ holds a start position for each kind of
// record; each case copies its entries from there on, so that the count and the failure text use
// the same list. Log lines match by containing the text, the other kinds by the whole name.
Verdict Executor::check(const RecordIs& c) {
  stv::Engine& e = engine();
  std::vector<std::string> entries;  // the window, as names or texts
  const char* what = "events";
  std::string word = "event";
  int n = 0;
  switch (c.kind) {
    case RecordIs::Kind::Event: {
      const auto& all = e.service<stv::SimulatedAnalytics>().events();
      for (size_t i = window_.events; i < all.size(); ++i) entries.push_back(all[i].name);
      for (const std::string& s : entries) n += s == c.name;
      break;
    }
    case RecordIs::Kind::Log: {
      what = c.errors_only ? "error lines" : "log lines";
      word = c.errors_only ? "error line containing" : "log line containing";
      // With errors_only the other levels are dropped before counting, so a failure lists recent
      // error lines alone.
      for (const stv::LogLine* line : log_window())
        if (!c.errors_only || line->level == stv::LogLevel::Error) entries.push_back(line->text);
      for (const std::string& s : entries) n += s.find(c.name) != std::string::npos;
      break;
    }
    case RecordIs::Kind::Sound: {
      what = "sounds", word = "sound";
      const auto& all = e.service<stv::AudioPlays>().all();
      for (size_t i = window_.sounds; i < all.size(); ++i) entries.push_back(all[i].clip);
      for (const std::string& s : entries) n += s == c.name;
      break;
    }
    case RecordIs::Kind::Ad: {
      // An advert is recorded here under its format's name, so that is what the script's name is
      // compared with.
      what = "adverts", word = "ad shown";
      const auto& all = e.service<stv::ShownAds>().all();
      for (size_t i = window_.ads; i < all.size(); ++i)
        entries.push_back(stv::shown_format_name(all[i].format));
      for (const std::string& s : entries) n += s == c.name;
      break;
    }
    case RecordIs::Kind::Url: {
      what = "addresses", word = "url";
      const auto& all = e.service<stv::Application>().opened_urls();
      for (size_t i = window_.urls; i < all.size(); ++i) entries.push_back(all[i]);
      for (const std::string& s : entries) n += s == c.name;
      break;
    }
    case RecordIs::Kind::Intent: {
      what = "intents", word = "intent";
      const auto& all = e.service<stv::SimulatedOsBridge>().started_intents();
      for (size_t i = window_.intents; i < all.size(); ++i) entries.push_back(all[i].action);
      for (const std::string& s : entries) n += s == c.name;
      break;
    }
  }
  std::string expected = (c.absent ? "no " : "") + word + " " + stv::quoted(c.name);
  // At least one match is enough by default, and none may exist for the absent form. An explicit
  // count replaces both rules and must be met exactly: a count of 2 fails on 3 matches.
  bool holds = n > 0;
  if (c.absent) holds = n == 0;
  if (c.count) {
    holds = n == *c.count;
    expected += " " + std::to_string(*c.count) + (*c.count == 1 ? " time" : " times");
  }
  // Recent entries are listed only when nothing matched, where they help to spot a misspelt name.
  std::string seen = n == 0 ? "it 0 times (" + recent(entries, what) + ")"
                            : "it " + std::to_string(n) + (n == 1 ? " time" : " times");
  return {holds, expected, seen};
}

// Counts the journal rows after the mark that have this reason and amount. Without a count one is
// enough; with a count the number must be exact.
Verdict Executor::check(const PayoutIs& c) {
  const auto& rows = session_.store().journal();
  // The window begins at the row after the mark. With the mark at 40, an oldest row of 41 is
  // complete, while 42 means that row 41 is gone and a count could be too low, so the check stops.
  if (!rows.empty() && rows.front().seq > window_.journal + 1)
    cannot_run("the journal keeps its last " + std::to_string(stv::kJournalRows) +
               " rows and has dropped some of this check's window; put a `mark` closer to the check");
  std::vector<std::string> entries;
  int n = 0;
  for (const stv::JournalRow& r : rows) {
    // Rows are picked by sequence number, not by position, because positions shift when old rows
    // are dropped.
    if (r.seq <= window_.journal) continue;
    // Every row of the window is listed, matching or not, so a payout with the wrong amount or
    // reason shows up in the message.
    entries.push_back(stv::describe(r));
    n += r.source == c.reason && std::abs(r.change - c.amount) < 1e-4;
  }
  std::string expected = "payout " + c.reason + " " + number(c.amount);
  bool holds = n > 0;
  if (c.count) {
    holds = n == *c.count;
    expected += " " + std::to_string(*c.count) + (*c.count == 1 ? " time" : " times");
  }
  return {
      holds, expected,
      "it " + std::to_string(n) + (n == 1 ? " time" : " times") + " (" + recent(entries, "payouts") + ")"};
}

// Lines are addressed by their running number, not their place in the buffer. If the window starts
// at 100 and the oldest kept line is 130, 30 lines are missing and any verdict could be wrong, so
// the check stops. The pointers come from the log itself; both callers copy the texts at once.
std::vector<const stv::LogLine*> Executor::log_window() const {
  const stv::Log& log = session_.engine().log();
  if (window_.log < log.first_kept())
    cannot_run("the log keeps its last " + std::to_string(log.capacity()) + " lines and has dropped " +
               std::to_string(log.first_kept() - window_.log) +
               " lines of this check's window; put a `mark` closer to the check");
  std::vector<const stv::LogLine*> out;
  for (size_t i = window_.log; i < log.written(); ++i) out.push_back(log.line(i));
  return out;
}

Verdict Executor::check(const EventsInOrder& c) {
  std::vector<std::string> entries;
  if (c.log) {
    for (const stv::LogLine* line : log_window()) entries.push_back(line->text);
  } else {
    const auto& all = engine().service<stv::SimulatedAnalytics>().events();
    for (size_t i = window_.events; i < all.size(); ++i) entries.push_back(all[i].name);
  }
  // Events match by name; log lines by containing the text.
  const auto matches = [&c](const std::string& entry, const std::string& want) {
    return c.log ? entry.find(want) != std::string::npos : entry == want;
  };
  // One pass that looks for the next name still missing. Other entries may lie between: A, X, B
  // satisfies A, B. Each entry serves at most one name, so A, A needs two entries. Taking the
  // earliest match is enough, since it leaves the most entries for the names that follow.
  size_t matched = 0;
  for (const std::string& entry : entries)
    if (matched < c.names.size() && matches(entry, c.names[matched])) ++matched;
  const char* what = c.log ? "log lines" : "events";
  std::string expected = c.log ? "log lines containing" : "events";
  for (const std::string& n : c.names) expected += " " + stv::quoted(n);
  expected += " in this order";
  // Names the first step not found. For A, B against B, A it says there is no B after A. The size
  // test comes first, as names[matched] would be out of range once all have matched.
  std::string seen = matched == c.names.size()
                         ? "them"
                         : "no " + stv::quoted(c.names[matched]) +
                               (matched ? " after " + stv::quoted(c.names[matched - 1]) : "") + " (" +
                               recent(entries, what) + ")";
  return {matched == c.names.size(), expected, seen};
}

Verdict Executor::check(const BannerIs& c) {
  // The slots by what the SDK sees: medium rectangles, and small banners at a left or a right corner.
  const auto in_slot = [&c](const stv::BannerView& v) {
    // Medium rectangles count at whatever position they have. For small banners a position that is
    // not one of the four corners belongs to neither side, and any slot name other than "medium"
    // or "left" is taken as the right one.
    if (c.slot == "medium") return v.size() == stv::BannerSize::MediumRectangle;
    if (v.size() != stv::BannerSize::Banner) return false;
    const stv::AdCorner at = v.position();
    const bool left = at == stv::AdCorner::TopLeft || at == stv::AdCorner::BottomLeft;
    const bool right = at == stv::AdCorner::TopRight || at == stv::AdCorner::BottomRight;
    return c.slot == "left" ? left : right;
  };
  // Existing views and visible ones are counted apart. One visible view is enough for "shown";
  // "hidden" holds both when all views are invisible and when there are none, and the text tells
  // these cases apart.
  int views = 0, visible = 0;
  for (const auto& view : engine().service<stv::SimulatedPrimaryAds>().banners())
    if (in_slot(*view)) {
      ++views;
      visible += view->visible();
    }
  const std::string seen = views == 0 ? "no " + c.slot + " banner view"
                                      : std::to_string(visible) + " of " + std::to_string(views) + " " +
                                            c.slot + " banner view" + (views == 1 ? "" : "s") + " shown";
  return {(visible > 0) == c.shown, c.slot + " banner " + (c.shown ? "shown" : "hidden"), seen};
}

Verdict Executor::check(const PositionIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  const stv::Vec3 p = o.transform().position();
  const stv::Vec3 d = p - c.position;
  // Squares and sums in double, so large or tiny offsets keep their precision and do not overflow
  // as floats could.
  const double distance = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  char want[128], seen[128];
  // snprintf cuts the text at the buffer's end, so a very long object path shortens the message
  // but does not change the verdict.
  std::snprintf(want, sizeof want, "%s within %g of (%g, %g, %g)", o.path().c_str(), c.within, c.position.x,
                c.position.y, c.position.z);
  std::snprintf(seen, sizeof seen, "it at (%g, %g, %g), %g away", p.x, p.y, p.z, distance);
  return {distance <= c.within, want, seen};
}

Verdict Executor::check(const SpeedIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  double kmh = 0;
  // The controller comes first because its speed is already in km/h. A bare body gives metres per
  // second, hence the factor: 10 m/s becomes 36. Both ignore direction, so reversing also counts
  // as a positive speed.
  if (auto* vehicle = o.get_component<stv::VehicleController>()) {
    kmh = vehicle->speed();
  } else if (auto* body = o.get_component<stv::RigidBody>()) {
    const stv::Vec3 v = body->velocity();
    kmh = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z) * 3.6;
  } else {
    cannot_run_for(o, "VehicleController or RigidBody", "speed");
  }
  return {compare(kmh, c.op, c.value),
          "speed " + std::string(op_text(c.op)) + " " + number(c.value) + " km/h", number(kmh) + " km/h"};
}

Verdict Executor::check(const KinematicIs& c) {
  stv::SceneObject& o = resolve_object(engine(), c.object);
  const bool kinematic = require_component<stv::RigidBody>(o, "RigidBody", "body").is_kinematic();
  const auto word = [](bool k) { return k ? "kinematic" : "dynamic"; };
  return {kinematic == c.kinematic, o.path() + " " + word(c.kinematic), std::string("it ") + word(kinematic)};
}

Verdict Executor::check(const ConsentIs& c) {
  const stv::SimulatedConsent& sdk = engine().service<stv::SimulatedConsent>();
  // The status is compared by name and answered inside the switch; the two form counts leave it
  // and share the code below.
  switch (c.what) {
    case ConsentIs::What::Status: {
      const std::string now = stv::consent_status_name(sdk.consent_status());
      return {now == c.status, "consent status " + c.status, "status " + now};
    }
    case ConsentIs::What::Loaded:
    case ConsentIs::What::Shown:
      break;
  }
  const bool loaded = c.what == ConsentIs::What::Loaded;
  // These are the SDK's own totals; a mark does not restart them as it does the record checks.
  const int n = loaded ? sdk.forms_loaded() : sdk.forms_shown();
  const char* what = loaded ? "consent forms loaded " : "consent forms shown ";
  return {compare(static_cast<long long>(n), c.op, c.count),
          what + std::string(op_text(c.op)) + " " + std::to_string(c.count), std::to_string(n)};
}

Verdict Executor::check(const StateHashIs& c) {
  // Both hashes go through the same text form, so the verdict is reached on exactly what the
  // message shows.
  const std::string now = state_hash_text(state_hash(engine(), session_.store()));
  return {now == state_hash_text(c.hash), "state-hash " + state_hash_text(c.hash), "state-hash " + now};
}

}  // namespace scenario
