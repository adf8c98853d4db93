/*
 * Turns the text of a scenario script into a list of typed commands, or into the first error with
 * its line and column. parse_script cuts the text into lines and split_line cuts a line into
 * tokens; parse_line then finds the first word in the table behind commands(), and the entry found
 * there reads its arguments through an Args cursor. A `content` line takes its own path, because
 * its JSON does not follow the word rules. `expect` and `wait-until` share parse_condition, so
 * they accept the same conditions. Problems inside a line travel as SyntaxError up to
 * parse_script, which stores the error and stops reading.
 */
#include "scenario/script_parser.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

#include "core/scenes.hpp"
#include "platform/engine/echo.hpp"
#include "platform/input/key.hpp"
#include "scenario/script_lexer.hpp"
#include "scenario/spelling.hpp"
#include "scenes/content_loader.hpp"

namespace scenario {

// The spellings match the keys of the table in Args::op, so an operator prints as it was written
// in the script. The "?" after the switch is reached only by a value outside the listed
// enumerators.
const char* op_text(CompareOp op) {
  switch (op) {
    case CompareOp::Eq:
      return "==";
    case CompareOp::Ne:
      return "!=";
    case CompareOp::Lt:
      return "<";
    case CompareOp::Le:
      return "<=";
    case CompareOp::Gt:
      return ">";
    case CompareOp::Ge:
      return ">=";
    case CompareOp::Contains:
      return "contains";
  }
  return "?";
}

namespace {

// `_car9` passes, `9car` and an empty word do not. The casts matter because isalpha and isalnum
// are undefined for negative char values.
bool is_identifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// last_sep goes only between the last two words: a, b, c with " or " gives "a, b or c". A single
// word comes back without a separator.
std::string join(std::initializer_list<std::string_view> words, std::string_view last_sep) {
  std::string out;
  size_t i = 0;
  for (std::string_view w : words) {
    if (i > 0) out += (i + 1 == words.size()) ? std::string(last_sep) : std::string(", ");
    out += w;
    ++i;
  }
  return out;
}

// An unquoted word that begins with @ selects by type or the player; anything else is a path of
// names split at "/". Quoting switches the selector off, so `"@player"` is a path with one name.
// Errors point at the start of the whole token, not at the bad part inside it.
ObjectName parse_object(const Token& t) {
  ObjectName o;
  o.text = t.text;
  if (t.text.empty()) throw SyntaxError(t.column, "an object name cannot be empty");
  if (!t.quoted && t.text[0] == '@') {
    std::string_view rest = std::string_view(t.text).substr(1);
    if (rest == "player") {
      o.kind = ObjectName::Kind::Player;
      return o;
    }
    const std::string form = "expected @Type, @Type[N] or @player, got " + stv::quoted(t.text);
    size_t bracket = rest.find('[');
    // Without a bracket, bracket is npos and substr takes the whole rest, so `@Car` and `@Car[2]`
    // both give the type Car.
    std::string_view type = rest.substr(0, bracket);
    if (!is_identifier(type)) throw SyntaxError(t.column, form);
    o.kind = ObjectName::Kind::Type;
    o.type = std::string(type);
    if (bracket != std::string_view::npos) {
      std::string_view index = rest.substr(bracket + 1);
      // index still holds the closing bracket here. `@Car[]` leaves just "]", one character long,
      // and is refused; `@Car[2]` leaves "2]".
      if (index.size() < 2 || index.back() != ']') throw SyntaxError(t.column, form);
      index.remove_suffix(1);
      auto n = parse_integer(index);
      // The test for "-" is needed besides *n < 0, because parse_integer reads -0 as 0.
      if (!n || *n < 0 || *n > 1000000 || index[0] == '-') throw SyntaxError(t.column, form);
      o.index = static_cast<int>(*n);
    }
    return o;
  }
  std::string_view rest = t.text;
  while (true) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // A slash at the start or end, or two in a row, produces an empty part: `/A`, `A/` and `A//B`
    // are all refused, while `A/B` gives the path A, B.
    if (part.empty()) throw SyntaxError(t.column, "empty name in the object path " + stv::quoted(t.text));
    o.path.emplace_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return o;
}

// TARGET.MEMBER, where TARGET is Type, OBJECT:Type or SaveData.
MemberName parse_member(const Token& t, std::string_view member_word) {
  const std::string form = "expected TARGET." + std::string(member_word) + " (Type." +
                           std::string(member_word) + " or OBJECT:Type." + std::string(member_word) +
                           "), got " + stv::quoted(t.text);
  MemberName m;
  m.text = t.text;
  std::string_view s = t.text;
  // The last colon separates object from type, so the object part may itself hold colons and dots.
  // `Menu:Old/Play.1:Button.label` gives the object `Menu:Old/Play.1`, the type Button and the
  // member label.
  size_t colon = s.rfind(':');
  std::string_view rest = colon == std::string_view::npos ? s : s.substr(colon + 1);
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos) throw SyntaxError(t.column, form);
  std::string_view type = rest.substr(0, dot), member = rest.substr(dot + 1);
  // A second dot ends up in member, where is_identifier refuses it: `Car.wheel.size` is an error.
  if (!is_identifier(type) || !is_identifier(member)) throw SyntaxError(t.column, form);
  m.target.type = std::string(type);
  m.member = std::string(member);
  if (colon != std::string_view::npos) {
    // The object part keeps the column and the quoted flag of the whole token, so parse_object
    // reads `@player:Car.speed` as a selector when it is unquoted, and as a path name when it is
    // quoted.
    Token object{std::string(s.substr(0, colon)), t.column, t.column + static_cast<int>(colon), t.quoted};
    if (object.text.empty()) throw SyntaxError(t.column, form);
    m.target.object = parse_object(object);
    m.target.text = std::string(s.substr(0, colon)) + ":" + std::string(type);
  } else {
    m.target.text = std::string(type);
  }
  return m;
}

// The spelling alone decides the type. Quoted words stay text, so `"true"` and `"12"` are strings;
// 3 is an int and 3.0 is a float.
stv::Value parse_value(const Token& t) {
  if (t.quoted) return t.text;
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  // parse_number succeeding means the word is digits with an optional minus. A failure of
  // parse_integer after that can only be one of size, which is why the message can speak of 32
  // bits.
  if (t.text.find('.') == std::string::npos && parse_number(t.text)) {
    auto i = parse_integer(t.text);
    // parse_integer lets values up to 4294967295 through, so the upper bound of int is checked
    // here; its lower bound already equals that of int.
    if (!i || *i > std::numeric_limits<int>::max())
      throw SyntaxError(t.column, t.text + " does not fit a 32-bit integer");
    return static_cast<int>(*i);
  }
  if (auto d = parse_number(t.text)) return static_cast<float>(*d);
  std::string hint = t.text.find(',') != std::string::npos ? " (numbers use a dot)" : "";
  throw SyntaxError(t.column, "expected a value (an integer, a number, true, false or a quoted text), got " +
                                  stv::quoted(t.text) + hint);
}

// The arguments of one line, read left to right.
class Args {
 public:
  // The tokens must include the command itself: reading starts at index 1, and fail_end needs a
  // last token to point at.
  Args(std::vector<Token> tokens, std::string command) : toks_(std::move(tokens)), cmd_(std::move(command)) {}

  const std::string& command() const { return cmd_; }
  bool done() const { return i_ >= toks_.size(); }
  // The cursor moves past existing tokens only, so with the command token present the subtraction
  // does not wrap below zero.
  size_t left() const { return toks_.size() - i_; }
  const Token& peek() const { return toks_.at(i_); }
  // A quoted word never counts as a keyword, which lets a script use names such as `"within"` or
  // `"count"` as plain arguments.
  bool next_is(std::string_view word) const { return !done() && !toks_[i_].quoted && toks_[i_].text == word; }

  [[noreturn]] void fail(const Token& t, const std::string& message) const {
    throw SyntaxError(t.column, message);
  }
  // With nothing left to point at, the error goes to the column just past the last token, where
  // the missing argument would begin.
  [[noreturn]] void fail_end(const std::string& message) const {
    throw SyntaxError(toks_.back().end_column, cmd_ + ": " + message);
  }

  // The reference points into toks_, which does not change after construction, so it stays valid
  // while further arguments are taken and lives as long as this Args.
  const Token& take(std::string_view what) {
    if (done()) fail_end("missing " + std::string(what));
    return toks_[i_++];
  }
  // parse_line calls this after the command's own parser, so a parser may ignore leftovers and
  // still have them refused.
  void end() const {
    if (!done()) fail(toks_[i_], cmd_ + ": unexpected argument " + stv::quoted(toks_[i_].text));
  }

  // Accepts an empty quoted text, which word() below refuses.
  std::string text(std::string_view what) { return take(what).text; }
  std::string word(std::string_view what) {
    const Token& t = take(what);
    if (t.text.empty()) fail(t, cmd_ + ": " + std::string(what) + " cannot be empty");
    return t.text;
  }
  // The options go into the label for take(), so a missing argument also lists what was possible.
  // A quoted option is refused. With a single option this simply demands a fixed keyword.
  std::string choice(std::string_view what, std::initializer_list<std::string_view> options) {
    const Token& t = take(std::string(what) + " (" + join(options, " or ") + ")");
    if (!t.quoted && std::find(options.begin(), options.end(), t.text) != options.end()) return t.text;
    fail(t, cmd_ + ": expected " + join(options, " or ") + ", got " + stv::quoted(t.text));
  }
  // Both ends of the range are allowed. Bounds wider than those of parse_integer, -2147483648 to
  // 4294967295, add nothing, since it has already turned such numbers away.
  long long integer(std::string_view what, long long min, long long max) {
    const Token& t = take(what);
    auto v = parse_integer(t.text);
    if (t.quoted || !v)
      fail(t, cmd_ + ": expected a whole number for " + std::string(what) + ", got " + stv::quoted(t.text));
    if (*v < min || *v > max)
      fail(t, cmd_ + ": " + std::string(what) + " must be " + std::to_string(min) + ".." +
                  std::to_string(max) + ", got " + t.text);
    return *v;
  }
  // The default bounds of one billion either way apply wherever a caller gives none. A caller that
  // passes just a minimum, such as 0 for a distance, keeps the default maximum.
  double number(std::string_view what, double min = -1e9, double max = 1e9) {
    const Token& t = take(what);
    auto v = parse_number(t.text);
    if (t.quoted || !v) {
      std::string hint = t.text.find(',') != std::string::npos ? " (numbers use a dot)" : "";
      fail(t, cmd_ + ": expected a number for " + std::string(what) + ", got " + stv::quoted(t.text) + hint);
    }
    if (*v < min || *v > max) {
      // %g keeps large bounds short, so 1e9 prints as 1e+09. snprintf cuts an overlong number from
      // the script to fit buf.
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s must be %g..%g, got %s", std::string(what).c_str(), min, max,
                    t.text.c_str());
      fail(t, cmd_ + ": " + buf);
    }
    return *v;
  }
  // No lower bound is tested, because parse_duration takes no sign and so cannot give a negative
  // length.
  double duration(std::string_view what, double max = kMaxRunSeconds) {
    const Token& t = take(what);
    auto v = parse_duration(t.text);
    if (t.quoted || !v)
      fail(t, cmd_ + ": expected a duration such as 2s, 500ms or 1h30m for " + std::string(what) + ", got " +
                  stv::quoted(t.text) +
                  (parse_number(t.text) ? " (a duration needs a unit: ms, s, m, h or d)" : ""));
    // The limit is shown in whole days: kMaxRunSeconds is 30 * 86400, which prints as 30d. Both
    // limits in use are whole numbers of days.
    if (*v > max)
      fail(t, cmd_ + ": " + std::string(what) + " " + t.text + " is longer than the limit of " +
                  std::to_string(static_cast<long long>(max / 86400)) + "d");
    return *v;
  }
  ObjectName object(std::string_view what = "OBJECT") { return parse_object(take(what)); }
  MemberName member(std::string_view word) { return parse_member(take("TARGET." + std::string(word)), word); }
  stv::Value value() { return parse_value(take("VALUE")); }
  std::string scene() {
    const Token& t = take("SCENE");
    // scene_from_name is used just as a check; the command keeps the name as text.
    if (t.quoted || !scene_from_name(t.text))
      fail(t, cmd_ + ": unknown scene " + stv::quoted(t.text) +
                  " (scenes: Splash, MainMenu, PlayerSelection, LevelSelection, Gameplay)");
    return t.text;
  }
  // == and != are open to every caller; ordered adds <, <=, > and >=, and contains adds the word
  // contains. For `text A < "x"` the caller passes ordered as false, so "<" is found in the table
  // but still refused.
  CompareOp op(bool ordered, bool contains) {
    const Token& t = take("OP");
    static const std::map<std::string, CompareOp, std::less<>> ops = {{"==", CompareOp::Eq},
                                                                      {"!=", CompareOp::Ne},
                                                                      {"<", CompareOp::Lt},
                                                                      {"<=", CompareOp::Le},
                                                                      {">", CompareOp::Gt},
                                                                      {">=", CompareOp::Ge},
                                                                      {"contains", CompareOp::Contains}};
    // A quoted operator is treated like an unknown one.
    auto it = t.quoted ? ops.end() : ops.find(t.text);
    bool ok = it != ops.end() && (it->second == CompareOp::Eq || it->second == CompareOp::Ne ||
                                  (it->second == CompareOp::Contains ? contains : ordered));
    if (!ok) {
      std::string allowed = ordered ? "==, !=, <, <=, >, >=" : contains ? "==, != or contains" : "== or !=";
      fail(t, cmd_ + ": expected a comparison (" + allowed + "), got " + stv::quoted(t.text));
    }
    return it->second;
  }
  // [count N] at the end.
  std::optional<int> count() {
    // A missing count stays nullopt, which differs from an explicit `count 0`.
    if (!next_is("count")) return std::nullopt;
    ++i_;
    return static_cast<int>(integer("N of count", 0, 1000000));
  }

 private:
  std::vector<Token> toks_;
  std::string cmd_;
  size_t i_ = 1;  // token 0 is the command
};

// drive-to[?] OBJECT [within D] [through] [max DURATION]
DriveTo drive_to(Args& a, bool if_possible) {
  DriveTo d{a.object()};
  d.if_possible = if_possible;
  // The three options are looked for once each and in this order. In `drive-to A max 5s through`
  // the word through is left over, and Args::end refuses it.
  if (a.next_is("within")) {
    a.take("within");
    d.within = a.number("D", 0.5, 1000);
  }
  if (a.next_is("through")) {
    a.take("through");
    d.through = true;
  }
  if (a.next_is("max")) {
    a.take("max");
    d.max_seconds = a.duration("DURATION of max");
  }
  return d;
}

// Shared by the `consent` command and the `consent status` condition, so both know the same four
// words.
std::string consent_status(Args& a) {
  return a.choice("STATUS", {"unknown", "not-required", "required", "obtained"});
}

// ---------------------------------------------------------------- conditions

Condition parse_condition(Args& a) {
  const Token& head = a.take("CONDITION");
  const std::string& w = head.text;
  // A dot in the unquoted first word marks a field comparison such as `Car.speed > 3`. None of the
  // condition keywords contains a dot, so testing this first hides none of them.
  if (!head.quoted && w.find('.') != std::string::npos) {
    // Braces evaluate their elements from left to right, so target, operator and value are read in
    // the order of the line. The same calls as arguments in parentheses would have no fixed order.
    // Several conditions below rely on this too.
    FieldIs f{parse_member(head, "FIELD"), a.op(true, true), a.value()};
    return f;
  }
  if (w == "scene") return SceneIs{a.scene()};
  if (w == "active" || w == "inactive") return ActiveIs{a.object(), w == "active"};
  if (w == "exists" || w == "gone") return ExistsIs{a.object(), w == "exists"};
  if (w == "text") {
    ObjectName o = a.object();
    CompareOp op = a.op(false, true);
    return TextIs{std::move(o), op, a.text("\"T\"")};
  }
  if (w == "fill" || w == "alpha" || w == "value") {
    // The value starts as 0 and is filled in from the next argument.
    NumberIs n{w == "fill"    ? NumberIs::What::Fill
               : w == "alpha" ? NumberIs::What::Alpha
                              : NumberIs::What::Value,
               a.object(), a.op(true, false), 0};
    n.value = a.number("X");
    return n;
  }
  if (w == "color") {
    ColorIs c{a.object(), {}};
    const Token& eq = a.take("==");
    // Colours have no other comparison, so this checks the token itself instead of calling op(),
    // and can say so in the message.
    if (eq.quoted || eq.text != "==")
      a.fail(eq, a.command() + ": colours compare with ==, got " + stv::quoted(eq.text));
    c.color.r = static_cast<float>(a.number("R", 0, 1));
    c.color.g = static_cast<float>(a.number("G", 0, 1));
    c.color.b = static_cast<float>(a.number("B", 0, 1));
    c.color.a = static_cast<float>(a.number("A", 0, 1));
    return c;
  }
  if (w == "interactable" || w == "not-interactable") return InteractableIs{a.object(), w == "interactable"};
  if (w == "near") {
    // The two objects are read in order; the braces guarantee that.
    NearIs n{a.object(), a.object(), 0.1};  // within 0.1 unless told
    if (a.next_is("within")) {
      a.take("within");
      n.within = a.number("D", 0);
    }
    return n;
  }
  if (w == "pref") {
    std::string key = a.word("KEY");
    // `absent` and `is` are tried before the operator, since op() would refuse them as unknown
    // comparisons.
    if (a.next_is("absent")) {
      a.take("absent");
      return PrefAbsent{std::move(key)};
    }
    if (a.next_is("is")) {
      a.take("is");
      return PrefTypeIs{std::move(key), a.choice("TYPE", {"int", "float", "string"})};
    }
    CompareOp op = a.op(true, false);
    // parse_value picks the type here: `pref coins == 5` carries an int, `== 5.0` a float and `==
    // "5"` a text.
    return PrefIs{std::move(key), op, a.value()};
  }
  if (w == "timescale" || w == "game-timescale") {
    CompareOp op = a.op(true, false);
    return TimescaleIs{w == "game-timescale", op, a.number("X")};
  }
  if (w == "time-holds") {
    // Takes all remaining words. No name at all is accepted and leaves the list empty.
    TimeHoldsAre h;
    while (!a.done()) h.names.push_back(a.word("NAME"));
    return h;
  }
  // log error "TEXT": an unquoted `error` before the text picks the error level.
  const auto error_level = [&a] {
    // With one word left, `error` is itself the text to look for, as in `log error`. To look for
    // that text with a count it has to be quoted: in `log error count 2` the word error sets the
    // level, count becomes the text and 2 is left over as an unexpected argument.
    if (!a.next_is("error") || a.left() < 2) return false;
    a.take("error");
    return true;
  };
  if (w == "event" || w == "log" || w == "sound") {
    // error_level takes a token when it matches, so it has to run before the text is read, and the
    // && keeps it from running for `event` and `sound`.
    const bool errors_only = w == "log" && error_level();
    RecordIs r{w == "event" ? RecordIs::Kind::Event
               : w == "log" ? RecordIs::Kind::Log
                            : RecordIs::Kind::Sound,
               a.word(w == "event" ? "\"NAME\""
                      : w == "log" ? "\"TEXT\""
                                   : "CLIP"),
               std::nullopt};
    r.errors_only = errors_only;
    r.count = a.count();
    return r;
  }
  if (w == "no-event" || w == "no-log") {
    const bool errors_only = w == "no-log" && error_level();
    RecordIs r{w == "no-event" ? RecordIs::Kind::Event : RecordIs::Kind::Log,
               a.word(w == "no-event" ? "\"NAME\"" : "\"TEXT\""), std::nullopt};
    // No count is read for the absent forms, so `no-event "x" count 2` ends as an unexpected
    // argument.
    r.absent = true;
    r.errors_only = errors_only;
    return r;
  }
  if (w == "payout") {
    // The amount is required and is read after the reason; the 0 holds its place until then.
    PayoutIs p{a.word("REASON"), 0, std::nullopt};
    p.amount = a.number("AMOUNT");
    p.count = a.count();
    return p;
  }
  if (w == "events" || w == "log-order") {
    EventsInOrder e;
    e.log = w == "log-order";
    // The first name is required, the rest are optional, so the list holds at least one entry.
    e.names.push_back(a.word("\"A\""));
    while (!a.done()) e.names.push_back(a.word("\"B\""));
    return e;
  }
  if (w == "banner") {
    std::string slot = a.choice("SLOT", {"left", "right", "medium"});
    return BannerIs{std::move(slot), a.choice("STATE", {"shown", "hidden"}) == "shown"};
  }
  if (w == "position") {
    PositionIs p{a.object(), {}, 0.1};
    // Demands the keyword `near`; the returned word is of no further use.
    a.choice("near", {"near"});
    p.position.x = static_cast<float>(a.number("X"));
    p.position.y = static_cast<float>(a.number("Y"));
    p.position.z = static_cast<float>(a.number("Z"));
    // Whatever follows Z has to be `within D`, so a misspelt option is answered with the word that
    // was expected. Without it the distance stays 0.1.
    if (!a.done()) {
      a.choice("within", {"within"});
      p.within = a.number("D", 0, 1e9);
    }
    return p;
  }
  if (w == "speed") {
    ObjectName o = a.object();
    CompareOp op = a.op(true, false);
    return SpeedIs{std::move(o), op, a.number("X")};
  }
  if (w == "kinematic" || w == "dynamic") return KinematicIs{a.object(), w == "kinematic"};
  if (w == "consent") {
    // `status` compares with one of the four status words, while `loaded` and `shown` compare a
    // count, as in `consent shown >= 1`.
    const std::string what = a.choice("status, loaded or shown", {"status", "loaded", "shown"});
    if (what == "status") return ConsentIs{ConsentIs::What::Status, consent_status(a)};
    ConsentIs c{what == "loaded" ? ConsentIs::What::Loaded : ConsentIs::What::Shown, ""};
    c.op = a.op(true, false);
    c.count = static_cast<int>(a.integer("N", 0, 1000000));
    return c;
  }
  if (w == "ad") {
    a.choice("shown", {"shown"});
    RecordIs r{RecordIs::Kind::Ad,
               a.choice("FORMAT", {"interstitial", "rewarded", "rewarded-interstitial", "app-open",
                                   "secondary-interstitial", "secondary-rewarded"}),
               std::nullopt};
    r.count = a.count();
    return r;
  }
  if (w == "state-hash") {
    const Token& t = a.take("H (16 hexadecimal digits)");
    // Only lowercase digits pass. Exactly 16 of them make 64 bits, so the stoull below cannot run
    // into a bad digit or an overflow.
    const bool hex = t.text.size() == 16 && std::all_of(t.text.begin(), t.text.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    if (t.quoted || !hex)
      a.fail(t, a.command() + ": expected 16 hexadecimal digits (0-9, a-f) for the state hash, got " +
                    stv::quoted(t.text));
    return StateHashIs{std::stoull(t.text, nullptr, 16)};
  }
  if (w == "url") return RecordIs{RecordIs::Kind::Url, a.word("\"ADDRESS\""), std::nullopt};
  if (w == "intent") return RecordIs{RecordIs::Kind::Intent, a.word("\"ACTION\""), std::nullopt};
  // fail() does not return, which is why the function needs no value after this. A new condition
  // should be added to this list as well, since the text is written by hand.
  a.fail(head,
         a.command() + ": unknown condition " + stv::quoted(w) +
             " (scene, active, inactive, exists, gone, text, fill, alpha, color, value, interactable, "
             "not-interactable, near, pref, TARGET.FIELD, timescale, game-timescale, time-holds, event, "
             "no-event, events, log, no-log, log-order, sound, ad shown, banner, url, intent, position, "
             "speed, kinematic, dynamic, consent, state-hash)");
}

// ---------------------------------------------------------------- commands

using Parser = std::function<Command(Args&)>;

// The common part of the four commands ending in -at; kind tells them apart. Negative positions
// are accepted, down to -100000.
Command pointer_at(Args& a, PointerAt::Kind kind) {
  const double x = a.number("X", -100000, 100000);
  return PointerAt{kind, {static_cast<float>(x), static_cast<float>(a.number("Y", -100000, 100000))}};
}

// Built on the first call and shared from then on. Each entry reads its arguments in line order
// and returns the command, and may leave extra words to Args::end. A new command that runs frames
// or starts the game also has to be added to check_at, which would otherwise let it run behind
// `at`.
const std::map<std::string, Parser, std::less<>>& commands() {
  static const std::map<std::string, Parser, std::less<>> table = {
      {"seed",
       [](Args& a) -> Command { return Seed{static_cast<uint32_t>(a.integer("N", 0, 4294967295LL))}; }},
      // The engine caps a frame at 1/3 s, so slower rates would not keep real time.
      {"fps", [](Args& a) -> Command { return Fps{static_cast<int>(a.integer("N", 3, 1000))}; }},
      {"platform",
       [](Args& a) -> Command {
         return PlatformIs{a.choice("PLATFORM", {"android", "desktop"}) == "android"
                               ? stv::Platform::Android
                               : stv::Platform::Desktop};
       }},
      {"memory", [](Args& a) -> Command { return Memory{static_cast<int>(a.integer("MB", 1, 1048576))}; }},
      {"version", [](Args& a) -> Command { return Version{a.word("TEXT")}; }},
      {"pref",
       [](Args& a) -> Command {
         if (a.choice("set or delete", {"set", "delete"}) == "delete") return PrefDelete{a.word("KEY")};
         std::string key = a.word("KEY");
         std::string type = a.choice("TYPE", {"int", "float", "string"});
         // The type word decides, not the look of the value: `pref set k string 5` stores the text
         // 5, and `pref set k float 5` stores a float. A string may be empty, because text()
         // allows it.
         if (type == "string") return PrefSet{std::move(key), a.text("VALUE")};
         if (type == "int")
           return PrefSet{std::move(key), static_cast<int>(a.integer("VALUE", INT32_MIN, INT32_MAX))};
         // The bounds lie just inside the range of a float, so the cast cannot overflow.
         return PrefSet{std::move(key), static_cast<float>(a.number("VALUE", -3.4e38, 3.4e38))};
       }},
      {"remote",
       [](Args& a) -> Command {
         std::string what = a.choice("set, unset, fail or ok", {"set", "unset", "fail", "ok"});
         // `fail` and `ok` take no key, so they return before one is read.
         if (what == "fail" || what == "ok") return RemoteFetch{what == "fail"};
         std::string key = a.word("KEY");
         if (what == "unset") return RemoteUnset{std::move(key)};
         return RemoteSet{std::move(key), a.text("VALUE")};
       }},
      {"consent",
       [](Args& a) -> Command {
         using What = ConsentSet::What;
         const std::string what = a.choice("update, load, show, form, status or dismiss",
                                           {"update", "load", "show", "form", "status", "dismiss"});
         // These are starting values; the branches below overwrite just the fields their form of
         // the line supplies.
         ConsentSet c{What::UpdateError, std::nullopt, "", true, ""};
         if (what == "form") {
           c.what = What::FormAvailable;
           c.available = a.choice("available or unavailable", {"available", "unavailable"}) == "available";
         } else if (what == "status" || what == "dismiss") {
           c.what = what == "status" ? What::StatusOnUpdate : What::StatusAfterDismiss;
           c.status = consent_status(a);
         } else {
           c.what = what == "update" ? What::UpdateError : what == "load" ? What::LoadError : What::ShowError;
           // `fail` requires both a code and a message. `ok` leaves the two at their starting
           // values.
           if (a.choice("ok or fail", {"ok", "fail"}) == "fail") {
             c.code = static_cast<int>(a.integer("CODE", -1000000, 1000000));
             c.message = a.text("\"MESSAGE\"");
           }
         }
         return c;
       }},
      {"no-ads", [](Args&) -> Command { return NoAds{}; }},
      {"content", [](Args&) -> Command { return ContentEdit{}; }},  // read by parse_content_line
      {"ads",
       [](Args& a) -> Command {
         std::string what =
             a.choice("primary, secondary, policy, viewer, close, init-delay or load-delay",
                      {"primary", "secondary", "policy", "viewer", "close", "init-delay", "load-delay"});
         if (what == "policy") return AdsPolicyIs{a.choice("POLICY", {"fill", "nofill", "offline"})};
         if (what == "viewer") return AdsViewer{a.choice("ACTION", {"complete", "skip", "fail"})};
         if (what == "close") return AdsClose{a.choice("auto or viewer", {"auto", "viewer"}) == "viewer"};
         if (what == "init-delay" || what == "load-delay")
           return AdsDelay{what == "init-delay", a.duration("DURATION")};
         AdsFill f{what == "primary", a.choice("fill or nofill", {"fill", "nofill"}) == "fill", "all"};
         // Without a FORMAT the setting covers "all". A secondary source accepts fewer formats
         // than the primary one, so `ads secondary fill banner` is refused.
         if (!a.done())
           f.format = f.primary ? a.choice("FORMAT", {"banner", "interstitial", "rewarded",
                                                      "rewarded-interstitial", "app-open", "all"})
                                : a.choice("FORMAT", {"interstitial", "rewarded", "all"});
         return f;
       }},
      {"network",
       [](Args& a) -> Command {
         return NetworkIs{a.choice("STATE", {"online", "offline"}) == "online"};
       }},
      {"clock",
       [](Args& a) -> Command {
         if (a.choice("set or advance", {"set", "advance"}) == "advance")
           return ClockAdvance{a.duration("DURATION", kMaxClockStepSeconds)};
         const Token& t = a.take("\"YYYY-MM-DD HH:MM:SS\"");
         // The date-time contains a blank, so it has to be quoted in the script to arrive as one
         // token.
         auto at = stv::DateTime::parse(t.text);
         if (!at)
           a.fail(t,
                  a.command() + ": expected a date-time \"YYYY-MM-DD HH:MM:SS\", got " + stv::quoted(t.text));
         return ClockSet{*at};
       }},
      {"boot", [](Args&) -> Command { return Boot{}; }},
      {"load", [](Args& a) -> Command { return Load{a.scene()}; }},
      {"restart", [](Args&) -> Command { return Restart{}; }},
      {"frames", [](Args& a) -> Command { return Frames{static_cast<int>(a.integer("N", 0, 100000000))}; }},
      {"wait", [](Args& a) -> Command { return Wait{a.duration("DURATION")}; }},
      {"wait-until", [](Args& a) -> Command { return WaitUntil{parse_condition(a)}; }},
      {"pause", [](Args&) -> Command { return PauseApp{true}; }},
      {"resume", [](Args&) -> Command { return PauseApp{false}; }},
      {"say", [](Args& a) -> Command { return Say{a.text("TEXT")}; }},
      {"print",
       [](Args& a) -> Command {
         const Token& t = a.take("TARGET.FIELD or OBJECT");
         // An unquoted word with a dot is read as a field. An object whose name contains a dot
         // must therefore be quoted: `print "Play.1"`.
         if (!t.quoted && t.text.find('.') != std::string::npos) return PrintField{parse_member(t, "FIELD")};
         return PrintObject{parse_object(t)};
       }},
      {"tap",
       [](Args& a) -> Command {
         // The three taps read the same single object and differ only in their flags: `tap` passes
         // true, `tap!` false, and `tap?` false with a further true.
         return Tap{a.object(), true};
       }},
      {"tap!",
       [](Args& a) -> Command {
         return Tap{a.object(), false};
       }},
      {"tap?",
       [](Args& a) -> Command {
         return Tap{a.object(), false, true};
       }},
      {"press",
       [](Args& a) -> Command {
         return PointerEdge{a.object(), true};
       }},
      {"release",
       [](Args& a) -> Command {
         return PointerEdge{a.object(), false};
       }},
      {"call",
       [](Args& a) -> Command {
         Call c{a.member("OPERATION"), std::nullopt};
         // The argument is optional; without one it stays nullopt.
         if (!a.done()) c.argument = a.value();
         return c;
       }},
      {"set",
       [](Args& a) -> Command {
         MemberName field = a.member("FIELD");
         return SetField{std::move(field), a.value()};
       }},
      {"slide",
       [](Args& a) -> Command {
         ObjectName o = a.object();
         return Slide{std::move(o), static_cast<float>(a.number("VALUE"))};
       }},
      {"key",
       [](Args& a) -> Command {
         bool down = a.choice("down or up", {"down", "up"}) == "down";
         const Token& name = a.take("NAME");
         // The name is checked here so that a typo fails at its own column, but the command stores
         // it as text.
         if (name.quoted || !stv::key_from_name(name.text))
           a.fail(name,
                  "key: unknown key " + stv::quoted(name.text) +
                      " (back, escape, left-alt, left-control, up, down, left, right, w, a, s, d, space, "
                      "shift, left-shift)");
         return KeyEdge{down, name.text};
       }},
      {"screen",
       [](Args& a) -> Command {
         // A minimum of 1 for both sides keeps a zero or negative size out.
         const double w = a.number("W", 1, 100000);
         return ScreenSize{{static_cast<float>(w), static_cast<float>(a.number("H", 1, 100000))}};
       }},
      {"tap-at", [](Args& a) -> Command { return pointer_at(a, PointerAt::Kind::Tap); }},
      {"press-at", [](Args& a) -> Command { return pointer_at(a, PointerAt::Kind::Press); }},
      {"release-at", [](Args& a) -> Command { return pointer_at(a, PointerAt::Kind::Release); }},
      {"move-at", [](Args& a) -> Command { return pointer_at(a, PointerAt::Kind::Move); }},
      {"scroll",
       [](Args& a) -> Command { return Scroll{static_cast<float>(a.number("NOTCHES", -1000, 1000))}; }},
      {"axis",
       [](Args& a) -> Command {
         const Token& name = a.take("NAME");
         static const std::initializer_list<std::string_view> axes = {"Horizontal", "Vertical", "Mouse X",
                                                                      "Mouse Y", "Mouse ScrollWheel"};
         // Not done with choice(), because that refuses quoted words and names such as "Mouse X"
         // can only be written in quotes.
         if (std::find(axes.begin(), axes.end(), name.text) == axes.end())
           a.fail(name,
                  "axis: unknown axis " + stv::quoted(name.text) +
                      " (\"Horizontal\", \"Vertical\", \"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\")");
         return AxisSet{name.text, static_cast<float>(a.number("VALUE", -1000, 1000))};
       }},
      {"tilt",
       [](Args& a) -> Command {
         Tilt t;
         t.acceleration.x = static_cast<float>(a.number("X", -100, 100));
         t.acceleration.y = static_cast<float>(a.number("Y", -100, 100));
         t.acceleration.z = static_cast<float>(a.number("Z", -100, 100));
         return t;
       }},
      {"enter",
       [](Args& a) -> Command {
         // The trigger is read first, then the body; `stay` and `exit` follow the same order and
         // differ in the phase alone.
         ObjectName trigger = a.object("TRIGGER");
         return TriggerEvent{TriggerEvent::Phase::Enter, std::move(trigger), a.object("BODY")};
       }},
      {"stay",
       [](Args& a) -> Command {
         ObjectName trigger = a.object("TRIGGER");
         return TriggerEvent{TriggerEvent::Phase::Stay, std::move(trigger), a.object("BODY")};
       }},
      {"exit",
       [](Args& a) -> Command {
         ObjectName trigger = a.object("TRIGGER");
         return TriggerEvent{TriggerEvent::Phase::Exit, std::move(trigger), a.object("BODY")};
       }},
      {"collide",
       [](Args& a) -> Command {
         // The speed is required and read next; 0 is just its starting value. `contacts` is
         // optional, and without it the field keeps its own default.
         Collide c{a.object(), a.object("OTHER"), 0};
         c.speed = static_cast<float>(a.number("SPEED", 0, 100000));
         if (a.next_is("contacts")) {
           a.take("contacts");
           c.contacts = static_cast<int>(a.integer("N of contacts", 0, 1000));
         }
         return c;
       }},
      {"drive",
       [](Args& a) -> Command {
         Drive d;
         if (a.done())
           a.fail_end("expected at least one of throttle, brake, steer, handbrake, nos with its value");
         // Reads pairs of input and value in any order until the line ends, as in `drive steer
         // -0.5 throttle 1`.
         while (!a.done()) {
           // Remembered before choice() moves on, so that a repeated input is reported at its own
           // column.
           const Token& t = a.peek();
           std::string input = a.choice("INPUT", {"throttle", "brake", "steer", "handbrake", "nos"});
           // Binding a reference to the chosen field lets one check and one assignment serve all
           // five. An input not named stays nullopt, which differs from `throttle 0`.
           std::optional<float>& slot = input == "throttle"    ? d.throttle
                                        : input == "brake"     ? d.brake
                                        : input == "steer"     ? d.steer
                                        : input == "handbrake" ? d.handbrake
                                                               : d.nos;
           if (slot) a.fail(t, "drive: " + input + " is given twice");
           // Steering runs from -1 to 1, the other inputs from 0 to 1.
           slot = static_cast<float>(a.number(input, input == "steer" ? -1 : 0, 1));
         }
         return d;
       }},
      {"drive-to", [](Args& a) -> Command { return drive_to(a, false); }},
      {"drive-to?", [](Args& a) -> Command { return drive_to(a, true); }},
      {"teleport",
       [](Args& a) -> Command {
         Teleport t{a.object(), {}, std::nullopt};
         t.position.x = static_cast<float>(a.number("X"));
         t.position.y = static_cast<float>(a.number("Y"));
         t.position.z = static_cast<float>(a.number("Z"));
         // YAW may be left out; it then stays nullopt, which is not the same as a yaw of 0.
         if (!a.done()) t.yaw = static_cast<float>(a.number("YAW", -360, 360));
         return t;
       }},
      {"activate",
       [](Args& a) -> Command {
         return SetActive{a.object(), true};
       }},
      {"deactivate",
       [](Args& a) -> Command {
         return SetActive{a.object(), false};
       }},
      {"mark", [](Args&) -> Command { return Mark{}; }},
      {"watch",
       [](Args& a) -> Command {
         if (a.choice("invariants or allow", {"invariants", "allow"}) == "invariants")
           return WatchInvariants{};
         return WatchAllow{a.text("\"TEXT\"")};
       }},
      {"expect", [](Args& a) -> Command { return Expect{parse_condition(a)}; }},
  };
  return table;
}

std::string unknown_command(std::string_view word) {
  // The names come from the same table that parse_line searches, so a new command can be suggested
  // without a second list to maintain.
  std::vector<std::string> names;
  for (const auto& [name, parser] : commands()) names.push_back(name);
  std::vector<std::string> close = similar_names(word, names, 1);
  return "unknown command " + stv::quoted(word) +
         (close.empty() ? "" : " (did you mean " + stv::quoted(close[0]) + "?)");
}

// content FILE POINTER = JSON. The JSON is the rest of the line after the first "=", as written (the
// words rule does not hold inside it), up to a "#" outside its strings.
struct ContentLine {
  Command command;
  // The span runs from the word `content` to the end of the JSON, counted like the columns of a
  // Token, so parse_script can cut out the shown text the same way for both kinds of line.
  int first_column, end_column;
};

ContentLine parse_content_line(std::string_view line) {
  // The first "=" ends the pointer, so a pointer cannot contain one, while the JSON after it may.
  const size_t eq = line.find('=');
  // The part before "=" starts at the beginning of the line, so token columns are right for the
  // whole line. Without an "=" the whole line is split, and errors in FILE or POINTER are reported
  // before the missing "=" is.
  std::vector<Token> tokens = split_line(line.substr(0, eq == std::string_view::npos ? line.size() : eq));
  Args a(tokens, "content");
  const Token& file = a.take("FILE");
  const auto& files = content_file_names();
  if (file.quoted || std::find(files.begin(), files.end(), file.text) == files.end()) {
    std::string list;
    for (const std::string& f : files) list += (list.empty() ? "" : ", ") + f;
    a.fail(file, "content: unknown content file " + stv::quoted(file.text) + " (" + list + ")");
  }
  const Token& pointer = a.take("POINTER");
  if (pointer.quoted || !pointer.text.starts_with('/'))
    a.fail(pointer,
           "content: expected a JSON pointer such as /jump/0/reward, got " + stv::quoted(pointer.text));
  if (!a.done()) a.fail(a.peek(), "content: expected = after the pointer, got " + stv::quoted(a.peek().text));
  // Tested this late so that a wrong file or pointer gets its own message first.
  if (eq == std::string_view::npos) a.fail_end("missing = JSON");
  size_t begin = eq + 1, end = begin;
  bool in_string = false;
  for (; end < line.size(); ++end) {
    const char c = line[end];
    // Steps over the character after a backslash, so in `"a\"#b"` the inner quote does not close
    // the string and the # stays part of the JSON.
    if (in_string && c == '\\') {
      ++end;
    } else if (c == '"') {
      in_string = !in_string;
    } else if (c == '#' && !in_string) {
      break;
    }
  }
  // A backslash as the last character of an open string moves end one past the size, and this
  // brings it back.
  end = std::min(end, line.size());
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  // eq is an offset from 0, so eq + 2 is the column just after the "=".
  if (begin == end) throw SyntaxError(static_cast<int>(eq) + 2, "content: missing JSON after =");
  // The JSON is cut out here but not parsed, so malformed JSON passes this point as plain text.
  return {ContentEdit{file.text, pointer.text, std::string(line.substr(begin, end - begin))},
          tokens.front().column, static_cast<int>(end) + 1};
}

// at FRAME LINE: the frame, and a line left after it.
long parse_at(const std::vector<Token>& tokens) {
  // Passes on two tokens at most, `at` and the frame. A missing frame or a missing line is thereby
  // reported at the end of these two.
  Args a({tokens.begin(), tokens.begin() + std::min<size_t>(tokens.size(), 2)}, "at");
  const long frame = static_cast<long>(a.integer("FRAME", 0, kMaxAtFrame));
  if (tokens.size() < 3) a.fail_end("missing the line to run at frame " + std::to_string(frame));
  return frame;
}

// A line that runs frames or starts the game has no single frame to run at.
void check_at(const Command& c, int column) {
  // The list names what is refused; a command not in it gets nullptr and is allowed.
  const char* what = std::holds_alternative<Frames>(c)      ? "frames"
                     : std::holds_alternative<Wait>(c)      ? "wait"
                     : std::holds_alternative<WaitUntil>(c) ? "wait-until"
                     : std::holds_alternative<DriveTo>(c)   ? "drive-to"
                     : std::holds_alternative<Boot>(c)      ? "boot"
                     : std::holds_alternative<Load>(c)      ? "load"
                     : std::holds_alternative<Restart>(c)   ? "restart"
                     : std::holds_alternative<ContentEdit>(c) || std::holds_alternative<NoAds>(c)
                         ? "a line before the game starts"
                         : nullptr;
  // The column is that of the word `at`, not of the command behind it.
  if (what) throw SyntaxError(column, std::string("at: ") + what + " cannot run at a frame");
}

// Needs at least one token. parse_script ensures that: it skips empty lines, and parse_at demands
// a third token before the first two are removed.
Command parse_line(std::vector<Token> tokens) {
  // A copy, because tokens is shortened and then moved away below while head is still needed.
  const Token head = tokens.front();
  if (head.quoted) throw SyntaxError(head.column, "a command cannot be quoted");
  auto it = commands().find(head.text);
  if (it == commands().end()) throw SyntaxError(head.column, unknown_command(head.text));
  // wait-until CONDITION [max DURATION]: the limit is taken off the end first.
  std::optional<double> max_seconds;
  // Checked before the condition is read, so that a closing `max` is reported as lacking its
  // duration instead of being taken for a name or a text. A text that really is max has to be
  // quoted.
  if (head.text == "wait-until" && tokens.size() >= 2 && !tokens.back().quoted && tokens.back().text == "max")
    throw SyntaxError(tokens.back().end_column, "wait-until: missing DURATION after max");
  // Conditions such as `time-holds` and `events` read to the end of the line and would swallow the
  // limit as further names. In `wait-until time-holds A max 5s` the last two tokens are removed
  // here, and the condition sees only A.
  if (head.text == "wait-until" && tokens.size() >= 3 && !tokens[tokens.size() - 2].quoted &&
      tokens[tokens.size() - 2].text == "max") {
    // Args skips its first token as the command; here `max` fills that place, so the duration is
    // the first argument read. Messages still name wait-until.
    Args limit({tokens[tokens.size() - 2], tokens.back()}, head.text);
    max_seconds = limit.duration("DURATION of max");
    tokens.resize(tokens.size() - 2);
  }
  Args args(std::move(tokens), head.text);
  Command c = it->second(args);
  args.end();
  // max_seconds is set only for `wait-until`, whose table entry returns a WaitUntil, so the get
  // finds the right type. Without a limit the command keeps its own default.
  if (max_seconds) std::get<WaitUntil>(c).max_seconds = *max_seconds;
  return c;
}

}  // namespace

std::optional<ObjectName> parse_object_name(std::string_view word) {
  try {
    // Treated as unquoted, so the @ forms work. The columns are needed just to fill the token,
    // since the error that would use them is dropped.
    return parse_object(Token{std::string(word), 1, static_cast<int>(word.size()) + 1, false});
  } catch (const SyntaxError&) {
    return std::nullopt;
  }
}

// Reading stops at the first bad line. The lines before it are already in result.script, so a
// caller has to look at result.error before using them. file is recorded in the script but not
// opened here.
ParseResult parse_script(std::string_view text, std::string file) {
  ParseResult result;
  result.script.file = std::move(file);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
  int number = 0;
  bool started = false;  // a boot, load or restart has been read
  // A final line without a line break is still read, and a line break at the very end does not add
  // an empty line.
  while (!text.empty()) {
    ++number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Removes the rest of a CRLF line end, which split_line would refuse as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      // On a blank line find_first_not_of gives npos; min turns that into the line size, where
      // substr is still allowed and yields an empty word.
      const size_t lead = std::min(line.find_first_not_of(" \t"), line.size());
      // When no blank follows the word, the length is a huge number and substr cuts it to the end
      // of the line.
      const std::string_view word = line.substr(lead, line.find_first_of(" \t", lead) - lead);
      int first = 0, end = 0;
      Command command;
      std::optional<long> at_frame;
      // Decided before the line is split, because split_line would throw on most JSON: `{"a":1}`
      // has a quote inside a word.
      if (word == "content") {
        ContentLine c = parse_content_line(line);
        command = std::move(c.command);
        first = c.first_column;
        end = c.end_column;
      } else {
        std::vector<Token> tokens = split_line(line);
        // Blank and comment lines end here. They were already counted, so later errors carry the
        // line number an editor shows.
        if (tokens.empty()) continue;
        first = tokens.front().column;
        end = tokens.back().end_column;
        if (!tokens.front().quoted && tokens.front().text == "at") {
          at_frame = parse_at(tokens);
          // Tokens carry their own columns, so errors in the remaining command still point to the
          // right place in the line.
          tokens.erase(tokens.begin(), tokens.begin() + 2);
        }
        command = parse_line(std::move(tokens));
        // Runs before started is updated below, so a `boot` behind `at` is refused and never
        // counts as the start of the game.
        if (at_frame) check_at(command, first);
      }
      // Leaves out the indentation and a trailing comment. For `  boot  # go` first is 3 and end
      // is 7, so four characters from offset 2 give "boot". A line with `at` keeps that prefix in
      // the shown text.
      std::string shown(line.substr(first - 1, end - first));
      const int column = first;
      if (std::holds_alternative<Boot>(command) || std::holds_alternative<Load>(command) ||
          std::holds_alternative<Restart>(command))
        started = true;
      else if (started &&
               (std::holds_alternative<ContentEdit>(command) || std::holds_alternative<NoAds>(command)))
        throw SyntaxError(column, std::string(std::holds_alternative<NoAds>(command) ? "no-ads" : "content") +
                                      ": must come before the first boot, load or restart");
      result.script.lines.push_back({number, std::move(shown), std::move(command), at_frame});
    } catch (const SyntaxError& e) {
      // The exception knows just its column; the line number is added here.
      result.error = ParseError{number, e.column, e.what()};
      return result;
    }
  }
  return result;
}

}  // namespace scenario
