// Helpers on arrays and lists of any element type. The random ones draw from the engine's shared
// generator, so a seeded game state repeats them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/engine.hpp"

struct Enumerables {
  // `sequence` followed by `values`, always a new array.
  template <class T>
  static std::vector<T> Add(const std::vector<T>& sequence, const std::vector<T>& values) {
    std::vector<T> out;
    out.reserve(sequence.size() + values.size());
    out.insert(out.end(), sequence.begin(), sequence.end());
    out.insert(out.end(), values.begin(), values.end());
    return out;
  }

  // Removes the first occurrence of each entry of `values`, in the order of `values`.
  template <class T>
  static std::vector<T> Remove(const std::vector<T>& sequence, const std::vector<T>& values) {
    std::vector<T> out = sequence;
    for (const T& v : values)
      if (auto it = std::find(out.begin(), out.end(), v); it != out.end()) out.erase(it);
    return out;
  }

  // The first match in index order, or the element type's default.
  template <class T, class Pred>
  static T Find(const std::vector<T>& sequence, Pred match) {
    for (const T& e : sequence)
      if (match(e)) return e;
    return T{};
  }

  template <class T, class Pred>
  static std::vector<T> FindAll(const std::vector<T>& sequence, Pred match) {
    std::vector<T> out;
    for (const T& e : sequence)
      if (match(e)) out.push_back(e);
    return out;
  }

  template <class T, class Conv, class U = std::decay_t<std::invoke_result_t<Conv&, const T&>>>
  static std::vector<U> ConvertAll(const std::vector<T>& sequence, Conv match) {
    std::vector<U> out;
    out.reserve(sequence.size());
    for (const T& e : sequence) out.push_back(match(e));
    return out;
  }

  template <class T, class Func>
  static void ForEach(const std::vector<T>& sequence, Func func) {
    for (const T& e : sequence) func(e);
  }

  // For i from 0 to n-2, swaps i with a position drawn from i..n-1.
  template <class T>
  static void Shuffle(std::vector<T>& ts) {
    const int n = static_cast<int>(ts.size());
    stv::Random& random = stv::Engine::current().random();
    for (int i = 0; i + 1 < n; ++i) std::iter_swap(ts.begin() + i, ts.begin() + random.range(i, n));
  }

  // A random element; the default when empty, and no draw for a single element.
  template <class T>
  static T GetRadom(const std::vector<T>& ts) {
    if (ts.empty()) return T{};
    if (ts.size() == 1) return ts.front();
    return ts[static_cast<size_t>(stv::Engine::current().random().range(0, static_cast<int>(ts.size())))];
  }

  template <class T>
  static T GetRandom(const std::vector<T>& ts) {
    return GetRadom(ts);
  }
};
