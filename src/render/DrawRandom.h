#pragma once
// The random source of the textures, the kind-20 greys and the sky phase. One generator is
// seeded per drawing and per tile, so a drawing with a given seed gives the same picture
// whatever the number of threads that draw it.
#include <cstdint>

namespace tnb {

class DrawRandom {
 public:
  explicit DrawRandom(uint64_t seed = 0) : state_(seed) {}

  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform integer 0..n − 1 (n ≥ 1).
  int Below(int n) { return static_cast<int>(((Next() >> 32) * static_cast<uint64_t>(n)) >> 32); }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

  // The generator of one part of a drawing (a tile of a quadrant, the background …).
  static DrawRandom For(uint64_t drawingSeed, uint64_t part, uint64_t subPart = 0) {
    DrawRandom mix(drawingSeed ^ (part * 0xd1b54a32d192ed03ull) ^ (subPart * 0x8cb92ba72f3d8dd7ull));
    return DrawRandom(mix.Next());
  }

 private:
  uint64_t state_;
};

}  // namespace tnb
