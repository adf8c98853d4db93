/*
 * Turns a TARGET.MEMBER name into functions that read and write a field, or into an immediate call
 * of an operation. SaveData named without an object uses its own field table; other targets are
 * resolved to a component, whose type info finds the member. A name or value that doesn't fit ends
 * in cannot_run, which must not return: the code after it uses the found pointer without another
 * test.
 */
#include "scenario/members.hpp"

#include "core/save_data.hpp"
#include "scenario/names.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/spelling.hpp"

namespace scenario {

namespace {

const char* kind_words(stv::ValueKind kind) {
  switch (kind) {
    case stv::ValueKind::None:
      return "nothing";
    case stv::ValueKind::Bool:
      return "true or false";
    case stv::ValueKind::Int:
      return "an integer";
    case stv::ValueKind::Float:
      return "a number";
    case stv::ValueKind::String:
      return "a text";
    case stv::ValueKind::Vec3:
      return "a vector";
  }
  return "?";
}

// Walks from the type up through its bases, so a type's own names come before inherited ones. The
// member pointer picks which list is read, fields or operations.
template <class Info>
std::vector<std::string> names_of(const stv::TypeInfo& type, std::vector<Info> stv::TypeInfo::*list) {
  std::vector<std::string> out;
  for (const stv::TypeInfo* t = &type; t; t = t->base)
    for (const Info& i : t->*list) out.push_back(i.name);
  return out;
}

std::string known(const std::vector<std::string>& names, const std::string& word) {
  std::vector<std::string> close = similar_names(word, names, 1);
  if (!close.empty()) return " (did you mean " + close[0] + "?)";
  if (names.empty()) return " (it has none)";
  std::string list;
  // Twelve names at most: with 13, the first 12 are followed by an ellipsis.
  for (size_t i = 0; i < names.size() && i < 12; ++i) list += (i ? ", " : "") + names[i];
  return " (it has " + list + (names.size() > 12 ? ", ..." : "") + ")";
}

}  // namespace

std::string describe_literal(const stv::Value& value) {
  switch (stv::kind_of(value)) {
    case stv::ValueKind::Int:
      return "the integer " + stv::to_display(value);
    case stv::ValueKind::Float:
      return "the number " + stv::to_display(value);
    case stv::ValueKind::String:
      return "the text " + stv::to_display(value);
    default:
      return stv::to_display(value);
  }
}

// The integer 5 becomes 5.0 where a number is wanted, but 5.0 is refused where an integer is.
// Integers beyond 16777216 may be rounded, since a float can't hold them all.
stv::Value convert_value(const stv::Value& value, stv::ValueKind kind, const std::string& what) {
  if (stv::kind_of(value) == kind) return value;
  if (kind == stv::ValueKind::Float && stv::kind_of(value) == stv::ValueKind::Int)
    return static_cast<float>(std::get<int>(value));
  cannot_run(what + " takes " + kind_words(kind) + ", not " + describe_literal(value));
}

FieldAccess resolve_field(stv::Engine& engine, const MemberName& member) {
  if (member.target.type == "SaveData" && !member.target.object) {
    const SaveData::Field* f = SaveData::find_field(member.member);
    if (!f) {
      std::vector<std::string> names;
      for (const SaveData::Field& x : SaveData::fields()) names.emplace_back(x.name);
      cannot_run("SaveData has no field " + member.member + known(names, member.member));
    }
    // std::get throws on any other kind, so a value must go through convert_value before it is
    // set.
    return {member.text, stv::ValueKind::Int, [f] { return stv::Value(f->get(SaveData::Instance())); },
            [f](const stv::Value& v) { f->set(SaveData::Instance(), std::get<int>(v)); }};
  }
  stv::Component& c = resolve_component(engine, member.target);
  const stv::TypeInfo& type = *c.type();
  const stv::FieldInfo* f = type.find_field(member.member);
  if (!f)
    cannot_run(type.name + " has no field " + member.member +
               known(names_of(type, &stv::TypeInfo::fields), member.member));
  // The functions hold a reference to the component, so they may be used only while it lives.
  FieldAccess access{member.text, f->kind, [f, &c] { return f->get(c); }, nullptr};
  // For a read-only field `set` stays empty, and calling it would throw; test it first.
  if (f->set) access.set = [f, &c](const stv::Value& v) { f->set(c, v); };
  return access;
}

void call_operation(stv::Engine& engine, const MemberName& member,
                    const std::optional<stv::Value>& argument) {
  if (member.target.type == "SaveData" && !member.target.object) cannot_run("SaveData has no operations");
  stv::Component& c = resolve_component(engine, member.target);
  const stv::TypeInfo& type = *c.type();
  const stv::OpInfo* op = type.find_op(member.member);
  if (!op)
    cannot_run(type.name + " has no operation " + member.member +
               known(names_of(type, &stv::TypeInfo::ops), member.member));
  if (op->arg == stv::ValueKind::None) {
    // A surplus argument is refused rather than dropped, just as a missing one is refused below.
    if (argument) cannot_run(member.text + " takes no argument");
    op->call(c, {});
    return;
  }
  if (!argument) cannot_run(member.text + " takes " + kind_words(op->arg));
  op->call(c, convert_value(*argument, op->arg, member.text));
}

}  // namespace scenario
