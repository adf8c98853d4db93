// The type registry: every component type's name, factory, operations and fields, by the game's names.
// Scenes bind buttons and event lists to operations through it; scripts and the console reach fields here.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/value.hpp"

namespace stv {

class Component;
class SceneObject;

struct FieldInfo {
  std::string name;
  ValueKind kind;
  std::function<Value(const Component&)> get;
  std::function<void(Component&, const Value&)> set;  // empty for read-only fields
};

struct OpInfo {
  std::string name;
  ValueKind arg;  // None for operations without an argument
  std::function<void(Component&, const Value&)> call;
  std::any method;  // the member function it calls, when registered from one
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<Component&(SceneObject&)> add;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  // Searched in this type first, then its registered bases.
  const OpInfo* find_op(std::string_view name) const;
  // The operation registered from this member function.
  template <class M>
  requires std::is_member_function_pointer_v<M>
  const OpInfo* find_op(M method) const {
    for (const TypeInfo* t = this; t; t = t->base)
      for (const OpInfo& op : t->ops)
        if (const M* m = std::any_cast<M>(&op.method); m && *m == method) return &op;
    return nullptr;
  }
  const FieldInfo* find_field(std::string_view name) const;
  bool is_a(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The member function may be declared in a base of T; it is kept with its declaring class, which is
  // the type `&T::Op` has at a typed invoke.
  template <class C>
  requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, void (C::*fn)()) {
    info_.ops.push_back({std::move(name), ValueKind::None,
                         [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, fn});
    return *this;
  }
  template <class C, class A>
  requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, void (C::*fn)(A)) {
    using U = std::remove_cvref_t<A>;
    info_.ops.push_back({std::move(name), kind_for<U>(),
                         [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<U>(v)); },
                         fn});
    return *this;
  }
  // Any callable taking (T&) or (T&, A) where A is a value type.
  template <class A, class F>
  TypeBuilder& op_with(std::string name, F fn) {
    using U = std::remove_cvref_t<A>;
    info_.ops.push_back({std::move(name),
                         kind_for<U>(),
                         [fn](Component& c, const Value& v) { fn(static_cast<T&>(c), std::get<U>(v)); },
                         {}});
    return *this;
  }
  template <class F>
  TypeBuilder& op_fn(std::string name, F fn) {
    info_.ops.push_back(
        {std::move(name), ValueKind::None, [fn](Component& c, const Value&) { fn(static_cast<T&>(c)); }, {}});
    return *this;
  }

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    info_.fields.push_back(
        {std::move(name), kind_for<M>(),
         [member](const Component& c) { return Value(static_cast<const T&>(c).*member); },
         [member](Component& c, const Value& v) { static_cast<T&>(c).*member = std::get<M>(v); }});
    return *this;
  }
  // A field read, and written when a setter is given, through member functions (declared in T or a base).
  template <class C, class R>
  requires std::is_base_of_v<C, T> TypeBuilder& property(std::string name, R (C::*get)() const) {
    using V = std::remove_cvref_t<R>;
    info_.fields.push_back({std::move(name), kind_for<V>(),
                            [get](const Component& c) { return Value(V((static_cast<const T&>(c).*get)())); },
                            nullptr});
    return *this;
  }
  // What a setter returns is not used.
  template <class C, class R, class D, class A, class S>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<D, T> TypeBuilder& property(std::string name,
                                                                                    R (C::*get)() const,
                                                                                    S (D::*set)(A)) {
    using V = std::remove_cvref_t<R>;
    static_assert(std::is_same_v<V, std::remove_cvref_t<A>>,
                  "the getter and the setter share one value type");
    property(std::move(name), get);
    info_.fields.back().set = [set](Component& c, const Value& v) {
      (static_cast<T&>(c).*set)(std::get<V>(v));
    };
    return *this;
  }
  // A field computed by callables, for values that are not one member function's result.
  template <class V>
  TypeBuilder& property(std::string name, std::function<V(const T&)> get,
                        std::function<void(T&, V)> set = nullptr) {
    FieldInfo f{std::move(name), kind_for<V>(),
                [get](const Component& c) { return Value(get(static_cast<const T&>(c))); }, nullptr};
    if (set) f.set = [set](Component& c, const Value& v) { set(static_cast<T&>(c), std::get<V>(v)); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  // Registers T under `name`, with its base B (already registered) when given. Again with the same name it
  // returns the first registration; a name already taken by another type, or a second name for T, throws
  // std::logic_error.
  // T describes itself in `static void describe(TypeBuilder<T>&)` when it has one.
  template <class T, class Base = void>
  TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (!std::is_void_v<Base>) info->base = find(typeid(Base));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->add = [](SceneObject& o) -> Component& { return add_component_to<T>(o); };
    }
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    return insert(std::move(info));
  }

  const TypeInfo* find(std::type_index type) const;
  const TypeInfo* find(std::string_view name) const;
  // Names of every registered type, sorted.
  std::vector<std::string> names() const;

 private:
  template <class T>
  static Component& add_component_to(SceneObject& o);
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);

  std::map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
  std::map<std::string, const TypeInfo*, std::less<>> by_name_;
};

// The process-wide registry; types are facts of the program, not of one game state.
Registry& registry();

}  // namespace stv
