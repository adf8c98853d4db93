/*
 * Checks the list helpers of Enumerables on three points: the input of Add and Remove stays
 * unchanged, an empty or failed lookup yields a default value, and random numbers are drawn only
 * when there is a choice to make. Shuffle and the random picks are given no generator, so the
 * tests seed and read the one that belongs to the fixture's engine. Fixed seeds make the
 * statistical tests repeatable.
 */
#include "util/enumerables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

class EnumerablesTest : public ::testing::Test {
 protected:
  stv::Engine engine;
  // Bound to the engine above, so it must stay declared after it: members are initialised in order
  // of declaration.
  stv::Random& random = engine.random();
};

TEST_F(EnumerablesTest, AddAppendsIntoANewArray) {
  const Strings sequence{"a", "b"};
  Strings copy = Enumerables::Add(sequence, Strings{});
  EXPECT_EQ(copy, sequence);
  // Even with nothing to add, the result has storage of its own, so the write to copy[0] below
  // cannot reach the input.
  EXPECT_NE(copy.data(), sequence.data());
  copy[0] = "changed";
  EXPECT_EQ(sequence, (Strings{"a", "b"}));

  EXPECT_EQ(Enumerables::Add(sequence, Strings{"c", "a"}), (Strings{"a", "b", "c", "a"}));
  EXPECT_EQ(Enumerables::Add(Strings{}, Strings{"x"}), (Strings{"x"}));
}

// One entry in values takes out at most one occurrence, the earliest left. From a, b, a a single
// "a" leaves b, a; two leave b; a third finds nothing and is ignored.
TEST_F(EnumerablesTest, RemoveTakesFirstOccurrencesInTheOrderOfValues) {
  struct Case {
    Strings sequence, values, expected;
  };
  const Case cases[] = {
      {{"a", "b", "a"}, {"a"}, {"b", "a"}},
      {{"a", "b", "a"}, {"a", "a"}, {"b"}},
      {{"a", "b", "a"}, {"a", "a", "a"}, {"b"}},
      {{"a", "b", "c"}, {"c", "a"}, {"b"}},
      {{"a", "b"}, {"z"}, {"a", "b"}},
      {{}, {"a"}, {}},
      {{"a"}, {}, {"a"}},
  };
  for (const auto& c : cases) {
    const Strings before = c.sequence;
    EXPECT_EQ(Enumerables::Remove(c.sequence, c.values), c.expected);
    EXPECT_EQ(c.sequence, before);
  }
}

TEST_F(EnumerablesTest, FindGivesFirstMatchOrTheDefault) {
  const Ints numbers{4, 7, 9, 8};
  EXPECT_EQ(Enumerables::Find(numbers, [](int v) { return v % 2 == 1; }), 7);
  // With no match the result is a default-constructed element: 0 for int and, further down, an
  // empty handle for Ref. For int, that 0 cannot be told from a found 0.
  EXPECT_EQ(Enumerables::Find(numbers, [](int v) { return v > 100; }), 0);
  EXPECT_EQ(Enumerables::FindAll(numbers, [](int v) { return v % 2 == 0; }), (Ints{4, 8}));
  EXPECT_TRUE(Enumerables::FindAll(numbers, [](int v) { return v < 0; }).empty());

  stv::SceneObject& a = engine.create_object("a");
  stv::SceneObject& b = engine.create_object("b");
  const std::vector<stv::Ref<stv::SceneObject>> objects{a, b};
  auto named = [](std::string name) {
    return [name](const stv::Ref<stv::SceneObject>& o) { return o->name() == name; };
  };
  EXPECT_EQ(Enumerables::Find(objects, named("b")).get(), &b);
  EXPECT_FALSE(Enumerables::Find(objects, named("nobody")));
}

TEST_F(EnumerablesTest, ConvertAllAndForEachKeepIndexOrder) {
  const Ints numbers{3, 1, 2};
  EXPECT_EQ(Enumerables::ConvertAll(numbers, [](int v) { return std::string(static_cast<size_t>(v), '*'); }),
            (Strings{"***", "*", "**"}));
  Ints seen;
  Enumerables::ForEach(numbers, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, numbers);
}

TEST_F(EnumerablesTest, ShortListsShuffleWithoutDrawing) {
  // Comparing the generator's state before and after proves that no draw took place. A needless
  // draw for a list of none or one would shift the random numbers that follow.
  const auto before = random.state();
  Ints empty;
  Ints one{5};
  Enumerables::Shuffle(empty);
  Enumerables::Shuffle(one);
  EXPECT_EQ(one, Ints{5});
  EXPECT_EQ(random.state(), before);
}

TEST_F(EnumerablesTest, ShuffleOfTwoSwapsAboutHalfTheTime) {
  random.seed(7);
  int swapped = 0;
  constexpr int kTrials = 10000;
  for (int i = 0; i < kTrials; ++i) {
    Ints pair{1, 2};
    Enumerables::Shuffle(pair);
    swapped += pair == Ints{2, 1};
  }
  // Allows 5000 plus or minus 500. The standard deviation for 10000 fair trials is 50, so a fair
  // shuffle stays well inside.
  EXPECT_NEAR(swapped, kTrials / 2, kTrials / 20);
}

// Every order of three is equally likely, which a draw from the whole list at each step would not give.
TEST_F(EnumerablesTest, ShuffleOfThreeIsUniformAndRepeatsBySeed) {
  random.seed(11);
  std::map<Ints, int> counts;
  constexpr int kTrials = 60000;
  for (int i = 0; i < kTrials; ++i) {
    Ints v{1, 2, 3};
    Enumerables::Shuffle(v);
    ++counts[v];
  }
  // An order that never came up would have no entry in the map, and the loop below would pass over
  // it, so the number of orders is checked first.
  EXPECT_EQ(counts.size(), 6u);
  // Allows 10000 plus or minus 1000 per order. Drawing from the whole list at each step has 27
  // equally likely paths, which give an order 4 or 5 of them, so about 8889 or 11111 hits, both
  // outside the band.
  for (const auto& [order, n] : counts) EXPECT_NEAR(n, kTrials / 6, kTrials / 60);

  auto shuffled = [&](uint32_t seed) {
    random.seed(seed);
    Ints v{1, 2, 3, 4, 5, 6, 7, 8};
    Enumerables::Shuffle(v);
    return v;
  };
  EXPECT_EQ(shuffled(3), shuffled(3));
}

// Both spellings, GetRandom and GetRadom, are called and held to the same rules: a single element
// is returned without a draw, and an empty list gives the default value, also without a draw.
TEST_F(EnumerablesTest, GetRandomDrawsOnlyWhenThereIsAChoice) {
  const auto before = random.state();
  EXPECT_EQ(Enumerables::GetRandom(Strings{"only"}), "only");
  EXPECT_EQ(Enumerables::GetRadom(Ints{42}), 42);
  EXPECT_EQ(Enumerables::GetRadom(Strings{}), "");
  EXPECT_EQ(Enumerables::GetRandom(Ints{}), 0);
  EXPECT_FALSE(Enumerables::GetRadom(std::vector<stv::Ref<stv::SceneObject>>{}));
  EXPECT_EQ(random.state(), before);

  random.seed(5);
  std::map<int, int> counts;
  for (int i = 0; i < 30000; ++i) ++counts[Enumerables::GetRandom(Ints{10, 20, 30})];
  EXPECT_EQ(counts.size(), 3u);
  for (const auto& [value, n] : counts) EXPECT_NEAR(n, 10000, 500);
}

}  // namespace
