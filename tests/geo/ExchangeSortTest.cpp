// The fast exchange sort gives exactly the order of the exchanges themselves, ties included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "geo/ExchangeSort.h"

namespace tnb {
namespace {

using Entry = std::pair<int, int>;  // key, identity

std::vector<Entry> ByExchanges(std::vector<Entry> v) {
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (v[j].first > v[i].first) std::swap(v[i], v[j]);
  return v;
}

TEST(ExchangeSort, SameOrderAsTheExchangesIncludingEqualKeys) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 3000; ++trial) {
    const int n = static_cast<int>(rng() % 40);
    const int keys = 1 + static_cast<int>(rng() % (trial % 3 == 0 ? 3 : 12));
    std::vector<Entry> v;
    for (int k = 0; k < n; ++k) v.push_back({static_cast<int>(rng() % keys), k});
    if (trial % 7 == 0) std::sort(v.begin(), v.end());  // ascending: the most exchanges
    std::vector<Entry> fast = v;
    ExchangeSort(fast, [](const Entry& a, const Entry& b) { return a.first > b.first; });
    ASSERT_EQ(fast, ByExchanges(v)) << "trial " << trial;
  }
}

TEST(ExchangeSort, LongListsInTheOrderThatNeedsTheMostExchanges) {
  // Ascending keys sorted into descending order, with ties: every pass exchanges all the way.
  const auto make = [](int n) {
    std::vector<Entry> v;
    for (int k = 0; k < n; ++k) v.push_back({k / 3, k});
    return v;
  };
  const auto farthestFirst = [](const Entry& a, const Entry& b) { return a.first > b.first; };
  std::vector<Entry> v = make(3000);
  const std::vector<Entry> expected = ByExchanges(v);
  ExchangeSort(v, farthestFirst);
  EXPECT_EQ(v, expected);
  // 100 000 entries (a quadratic sort takes minutes here).
  v = make(100000);
  ExchangeSort(v, farthestFirst);
  ASSERT_EQ(v.size(), 100000u);
  for (size_t k = 1; k < v.size(); ++k) ASSERT_GE(v[k - 1].first, v[k].first);
}

}  // namespace
}  // namespace tnb
