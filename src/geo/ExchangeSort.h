#pragma once
// The exchange sort that fixes the drawing and listing order of summits, labels and tiles: for
// each position i from the first, every later entry j that comes strictly before entry i is
// exchanged with it. The sort is not stable; equal entries end in the order those exchanges
// leave them in. This computes the same order in O(n log n) (plus moves within groups of equal
// entries) instead of the O(n²) of the exchanges themselves.
//
// Why it works: pass i carries the smallest entry seen so far and drops the one it carried where
// it picks up a strictly smaller one, so the passes form a pipeline of cells, each holding one
// entry. Feeding the entries one at a time, the held entries stay sorted; a new entry joins the
// end of its group of equal entries, and every group of greater entries moves its first entry to
// its end. Each group is kept as a ring whose start advances by the number of smaller entries
// that came after its last arrival.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace tnb {

template <class T, class Before>
void ExchangeSort(std::vector<T>& v, Before strictlyBefore) {
  const size_t n = v.size();
  if (n < 2) return;
  // Ranks: entries neither before the other share a rank.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return strictlyBefore(v[a], v[b]); });
  std::vector<size_t> rank(n);
  size_t groups = 0;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && strictlyBefore(v[order[k - 1]], v[order[k]])) ++groups;
    rank[order[k]] = groups;
  }
  ++groups;

  // How many entries of a lower rank have arrived (a Fenwick tree over the ranks).
  std::vector<size_t> tree(groups + 1, 0);
  const auto arrivedBelow = [&](size_t r) {
    size_t count = 0;
    for (size_t i = r; i > 0; i -= i & (~i + 1)) count += tree[i];
    return count;
  };
  const auto arrive = [&](size_t r) {
    for (size_t i = r + 1; i <= groups; i += i & (~i + 1)) ++tree[i];
  };

  struct Group {
    std::vector<size_t> ring;  // entry indices; the group's order starts at `start`
    size_t start = 0;
    size_t belowAtLastArrival = 0;
  };
  std::vector<Group> group(groups);
  const auto rotate = [](Group& g, size_t below) {
    if (!g.ring.empty()) g.start = (g.start + (below - g.belowAtLastArrival) % g.ring.size()) % g.ring.size();
  };
  for (size_t k = 0; k < n; ++k) {
    Group& g = group[rank[k]];
    const size_t below = arrivedBelow(rank[k]);
    rotate(g, below);
    // Joins the end of the group: just before the ring's start, which then moves past it.
    g.ring.insert(g.ring.begin() + static_cast<std::ptrdiff_t>(g.start), k);
    g.start = (g.start + 1) % g.ring.size();
    g.belowAtLastArrival = below;
    arrive(rank[k]);
  }
  std::vector<T> sorted;
  sorted.reserve(n);
  for (size_t r = 0; r < groups; ++r) {
    Group& g = group[r];
    rotate(g, arrivedBelow(r));
    for (size_t i = 0; i < g.ring.size(); ++i) sorted.push_back(std::move(v[g.ring[(g.start + i) % g.ring.size()]]));
  }
  v = std::move(sorted);
}

}  // namespace tnb
