#include "databuild/DemoTerrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <thread>

#include "databuild/TileWriter.h"

namespace tnb::databuild {

namespace {

// ---- deterministic noise ----------------------------------------------------------------------

inline uint32_t HashCell(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2dU) ^ (static_cast<uint32_t>(y) * 0x165667b1U);
  h ^= h >> 15;
  h *= 0x2c1b3c6dU;
  h ^= h >> 12;
  h *= 0x297a2d39U;
  h ^= h >> 15;
  return h;
}
inline double Lattice(int32_t x, int32_t y, uint32_t seed) {
  return HashCell(x, y, seed) * (2.0 / 4294967295.0) - 1.0;  // [-1, 1]
}
inline double Fade(double t) { return t * t * (3 - 2 * t); }

// Smooth value noise in [-1, 1].
double ValueNoise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = Fade(x - fx), ty = Fade(y - fy);
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

double Fbm(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(x, y, seed + 1013U * o);
    norm += amp;
    amp *= 0.5;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
  }
  return sum / norm;
}

// Ridged noise: sharp crests, about 0 on average.
double Ridged(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const double n = 1.0 - std::fabs(ValueNoise(x, y, seed + 7919U * o));
    sum += amp * (n * n - 0.45);
    norm += amp;
    amp *= 0.5;
    x = x * 2.07 + 3.3;
    y = y * 2.07 + 11.9;
  }
  return sum / norm;
}

inline double SmoothStep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// ---- the features, in km east (x) and north (y) of the volcano ------------------------------

constexpr double kCentreLat = 35.3575;   // Tokyo datum, the volcano's summit
constexpr double kCentreLon = 138.7325;
const double kKmPerDegLon = std::cos(kCentreLat * kDegToRad) * 111.32;
constexpr double kKmPerDegLat = 110.95;

struct Pt {
  double x, y;
};

// Coast line: the sea lies south of y = coast(x).
constexpr std::array<Pt, 20> kCoast = {{{-200, -95}, {-120, -92}, {-80, -80}, {-50, -72}, {-35, -58},
                                        {-20, -36}, {-10, -31}, {0, -33}, {8, -45}, {14, -70},
                                        {18, -100}, {45, -100}, {50, -60}, {55, -30}, {70, -23},
                                        {90, -26}, {100, -40}, {115, -60}, {130, -70}, {200, -70}}};

double CoastY(double x) {
  if (x <= kCoast.front().x) return kCoast.front().y;
  for (size_t i = 1; i < kCoast.size(); ++i)
    if (x <= kCoast[i].x) {
      const double t = (x - kCoast[i - 1].x) / (kCoast[i].x - kCoast[i - 1].x);
      return kCoast[i - 1].y + t * (kCoast[i].y - kCoast[i - 1].y);
    }
  return kCoast.back().y;
}

struct Polyline {
  std::vector<Pt> pts;
  double a, b;   // a: crest height (ranges) or floor at the start (valleys); b: width or floor at the end
  double width;  // km
};

// Distance from p to the polyline and the position along it (0 at the start, 1 at the end).
void DistanceAlong(const std::vector<Pt>& pts, double x, double y, double& dist, double& along) {
  double total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  dist = 1e9;
  along = 0;
  double acc = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);
    const double t = std::clamp(((x - pts[i - 1].x) * dx + (y - pts[i - 1].y) * dy) / len2, 0.0, 1.0);
    const double d = std::hypot(x - (pts[i - 1].x + t * dx), y - (pts[i - 1].y + t * dy));
    if (d < dist) {
      dist = d;
      along = (acc + t * len) / total;
    }
    acc += len;
  }
}

const std::vector<Polyline>& Ranges() {
  static const std::vector<Polyline> r = {
      {{{-47, -8}, {-50, 20}, {-45, 45}, {-40, 68}}, 3180, 0, 7.0},   // the high range west of the volcano
      {{{-5, 52}, {0, 66}, {3, 82}}, 2760, 0, 5.5},                   // a volcanic range to the north
      {{{12, 44}, {40, 50}, {72, 44}}, 2350, 0, 7.0},                 // the north-eastern range
      {{{28, 4}, {52, 10}}, 1550, 0, 5.0},                            // hills between the bays
      {{{-78, -25}, {-82, 30}, {-75, 90}}, 2500, 0, 8.0},             // the western range
      {{{-30, 95}, {-10, 125}, {20, 140}}, 3050, 0, 7.0},             // the northern alps
      {{{30, -42}, {33, -88}}, 1250, 0, 7.0},                         // the peninsula's spine
  };
  return r;
}

const std::vector<Polyline>& Valleys() {
  static const std::vector<Polyline> v = {
      {{{-15, 32}, {-28, 10}, {-22, -15}, {-18, -38}}, 250, 2, 2.4},  // from the basin to the bay
      {{{-65, 70}, {-62, -20}, {-60, -75}}, 700, 2, 2.8},             // between the western ranges
      {{{25, 40}, {40, 15}, {45, -22}}, 300, 2, 2.2},                 // to the eastern bay
      {{{-40, 100}, {-55, 80}, {-64, 70}}, 620, 700, 2.0},            // the northern basin's outlet
  };
  return v;
}

struct Basin {
  double x, y, rx, ry, floor;
};
constexpr std::array<Basin, 2> kBasins = {{{-15, 38, 14, 8, 260}, {-40, 102, 9, 15, 610}}};

struct Island {
  double x, y, height, radius;
};
constexpr std::array<Island, 4> kIslands = {
    {{77, -69, 760, 4.5}, {60, -140, 520, 3.2}, {-100, -135, 330, 3.0}, {-20, -125, 420, 3.0}}};

struct Lake {
  double x, y, rx, ry;
};
constexpr std::array<Lake, 6> kLakes = {{{-14, 15, 1.4, 0.8},
                                         {-8, 17, 2.2, 1.0},
                                         {-2, 19, 0.8, 0.6},
                                         {5, 17.5, 2.6, 1.2},
                                         {14, 13, 3.0, 1.4},
                                         {-42, 104, 2.0, 3.0}}};

constexpr uint32_t kSeed = 0x7e4b07a1U;

struct Sample {
  double h;
  int digit;
};

// The smooth part of the terrain at one position: everything but the fine roughness, the
// land classes and the lakes. Evaluated on a coarse lattice and interpolated.
struct Smooth {
  double inland = 0;      // km north of the coast (negative at sea)
  double h = 0;           // elevation before roughness (the sea floor at sea)
  double roughAmp = 0;    // amplitude of the roughness
  double basinFloor = 0, basinKeep = 1;   // h = floor + (h − floor)·keep where h > floor
  double valleyFloor = 0, valleyKeep = 1;
  double shore = 1;       // factor bringing the land down to the shore
};
constexpr int kSmoothFields = 8;
static_assert(sizeof(double) * kSmoothFields == sizeof(Smooth), "Smooth is read as an array of doubles");

Smooth SmoothAt(double x, double y) {
  Smooth s;
  s.inland = y - (CoastY(x) + 2.2 * Fbm(x / 7.0, 3.7, 3, kSeed + 1));
  if (s.inland < 0) {
    double h = std::max(-(6 + 42 * -s.inland), -1450.0);
    for (const auto& is : kIslands) {
      const double r = std::hypot(x - is.x, y - is.y);
      h = std::max(h, is.height * std::exp(-std::pow(r / is.radius, 1.6)) - 40 * std::max(0.0, r - 2 * is.radius) - 60);
    }
    s.h = h;
    s.roughAmp = h > 0 ? 20 + 0.1 * h : 0;
    return s;
  }
  // Mountainous country almost everywhere: low hills to ranges of 1500 m, cut by valleys.
  const double upland = 0.5 + 0.5 * Fbm(x / 28.0, y / 28.0, 4, kSeed + 2);
  double h = 120 + 1500 * std::pow(upland, 1.6) * (0.45 + 0.9 * (Ridged(x / 9.0, y / 9.0, 3, kSeed + 9) + 0.45));
  for (const auto& range : Ranges()) {
    double d, t;
    DistanceAlong(range.pts, x, y, d, t);
    if (d > 4 * range.width) continue;
    const double crest = range.a * (0.93 + 0.07 * ValueNoise(t * 9.0, 0.5, kSeed + 3)) *
                         (0.75 + 0.25 * std::sin(std::min(t, 1.0) * kPi));
    h = std::max(h, crest * std::exp(-std::pow(d / (range.width * 1.3), 2.0)));
  }
  // Dissected mountains: ridges and spurs with valleys between them.
  h *= 0.65 + 0.45 * (Ridged(x / 7.0, y / 7.0, 3, kSeed + 8) + 0.45);
  const double r = std::hypot(x, y * 1.04);
  double volcano = 3830.0 / (1.0 + std::pow(r / 7.5, 1.6));
  volcano -= 240.0 * std::exp(-std::pow(r / 0.42, 2.0));
  h = std::max(h, volcano);
  s.h = h;
  // Roughness: stronger in the mountains, weak on the volcano's smooth cone.
  const double coneWeight = SmoothStep(0.0, 1.0, (h - volcano + 200) / 400.0) * 0.8 + 0.2;
  s.roughAmp = (35 + 0.13 * h) * coneWeight * 1.5;
  for (const auto& b : kBasins) {
    const double n = std::hypot((x - b.x) / b.rx, (y - b.y) / b.ry);
    if (n < 1.0) {
      s.basinFloor = b.floor;
      s.basinKeep = SmoothStep(0.55, 1.0, n);
    }
  }
  for (const auto& v : Valleys()) {
    double d, t;
    DistanceAlong(v.pts, x, y, d, t);
    if (d > 4 * v.width) continue;
    const double keep = 1.0 - std::exp(-std::pow(d / v.width, 2.0)) * 0.92;
    if (keep < s.valleyKeep) {
      s.valleyKeep = keep;
      s.valleyFloor = v.a + (v.b - v.a) * t;
    }
  }
  s.shore = SmoothStep(0.0, 5.0, s.inland);
  return s;
}

struct LakeLevel {
  Lake lake;
  double level;
};

Sample Finish(const Smooth& s, double x, double y, const std::vector<LakeLevel>* lakes) {
  if (s.inland < 0) {
    double h = s.h;
    if (h > -60) h += s.roughAmp * Ridged(x / 2.0, y / 2.0, 3, kSeed + 7);
    if (h < 0) return {h, 9};
    return {std::max(h, 2.0), 0};
  }
  double h = s.h + s.roughAmp * Ridged(x / 3.2, y / 3.2, 5, kSeed + 4);
  if (s.basinKeep < 1.0) {
    const double floor = s.basinFloor + 12 * ValueNoise(x / 2.0, y / 2.0, kSeed + 5);
    if (h > floor) h = floor + (h - floor) * s.basinKeep;
  }
  if (s.valleyKeep < 1.0 && h > s.valleyFloor) h = s.valleyFloor + (h - s.valleyFloor) * s.valleyKeep;
  h = std::min(1.5 + h * s.shore, 3790.0);
  if (lakes)
    for (const auto& l : *lakes) {
      const double n = std::hypot((x - l.lake.x) / l.lake.rx, (y - l.lake.y) / l.lake.ry);
      if (n < 1.0) return {l.level, 6};
      if (n < 1.8) h = std::max(h, l.level + 3 + 220 * (n - 1.0));
    }
  // Land classes.
  const double patch = Fbm(x / 1.7, y / 1.7, 3, kSeed + 6);
  int digit = 0;
  if (s.inland < 0.4 && h < 12)
    digit = 8;  // beach and dunes
  else if (h + 120 * patch > 3250)
    digit = 5;  // scree and snow on the highest ground
  else if (h + 150 * patch > 2550)
    digit = 4;  // bare alpine rock
  else if (h < 160 && patch > -0.05)
    digit = 3;  // towns on the coastal plain
  else if (h < 420 && patch > -0.35)
    digit = (patch > 0.3 ? 3 : 1);  // fields and towns in the basins
  else if (h < 800 && patch > 0.15)
    digit = 1;
  else if (h < 1700)
    digit = 2;  // broad-leaved forest
  else
    digit = 0;  // conifers, no texture
  return {h, digit};
}

std::vector<LakeLevel> LakeLevels() {
  std::vector<LakeLevel> out;
  for (const auto& l : kLakes) out.push_back({l, Finish(SmoothAt(l.x, l.y), l.x, l.y, nullptr).h - 25});
  return out;
}

}  // namespace

GeoPos DemoGrid::centre(int r, int c) const {
  return {northLat - (r + 0.5) * kCellLatDeg, westLon + (c + 0.5) * kCellLonDeg};
}

void DemoGrid::cellOf(double lat, double lon, int& r, int& c) const {
  r = std::clamp(static_cast<int>(std::floor((northLat - lat) / kCellLatDeg)), 0, rows - 1);
  c = std::clamp(static_cast<int>(std::floor((lon - westLon) / kCellLonDeg)), 0, cols - 1);
}

int DemoGrid::tileRow0(int p, int q) const {
  // Minutes from the grid's northern edge to the tile's northern edge, 40 cells a minute.
  return ((block.pNorth + 1) * 40 - (p * 40 + (q + 1) * 5)) * 40;
}

int DemoGrid::tileCol0(int u, int v) const { return (u - block.uWest) * 1600 + v * 200; }

DemoGrid GenerateDemoTerrain(const DemoBlock& block) {
  DemoGrid g;
  g.block = block;
  g.rows = block.meshRows() * 1600 + 2;
  g.cols = block.meshCols() * 1600 + 2;
  g.northLat = (block.pNorth + 1) * 2.0 / 3.0;
  g.westLon = block.uWest + 100.0;
  g.elevation.assign(static_cast<size_t>(g.rows) * g.cols, 0);
  g.digit.assign(static_cast<size_t>(g.rows) * g.cols, 0);
  const std::vector<LakeLevel> lakes = LakeLevels();

  // The smooth part on a lattice every kStep cells, then each cell from its four lattice points.
  constexpr int kStep = 4;
  const int lr = g.rows / kStep + 2, lc = g.cols / kStep + 2;
  std::vector<Smooth> lattice(static_cast<size_t>(lr) * lc);
  // Positions from whole cell numbers counted from the equator and from 0° E, so that a cell
  // gets the same value in any block that contains it.
  const long long northRow = std::llround(g.northLat * 2400.0), westCol = std::llround(g.westLon * 1600.0);
  auto xOf = [&](int c) { return ((static_cast<double>(westCol + c) + 0.5) / 1600.0 - kCentreLon) * kKmPerDegLon; };
  auto yOf = [&](int r) { return ((static_cast<double>(northRow - r) - 0.5) / 2400.0 - kCentreLat) * kKmPerDegLat; };
  auto latticeWork = [&](int r0, int r1) {
    for (int i = r0; i < r1; ++i)
      for (int j = 0; j < lc; ++j) lattice[static_cast<size_t>(i) * lc + j] = SmoothAt(xOf(j * kStep), yOf(i * kStep));
  };
  auto work = [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      const double y = yOf(r);
      const int i = r / kStep;
      const double ty = static_cast<double>(r % kStep) / kStep;
      for (int c = 0; c < g.cols; ++c) {
        const double x = xOf(c);
        const int j = c / kStep;
        const double tx = static_cast<double>(c % kStep) / kStep;
        const double* a = &lattice[static_cast<size_t>(i) * lc + j].inland;
        const double* b = &lattice[static_cast<size_t>(i) * lc + j + 1].inland;
        const double* cc = &lattice[static_cast<size_t>(i + 1) * lc + j].inland;
        const double* d = &lattice[static_cast<size_t>(i + 1) * lc + j + 1].inland;
        Smooth sm;
        double* o = &sm.inland;
        for (int f = 0; f < kSmoothFields; ++f)
          o[f] = (a[f] * (1 - tx) + b[f] * tx) * (1 - ty) + (cc[f] * (1 - tx) + d[f] * tx) * ty;
        const Sample s = Finish(sm, x, y, &lakes);
        const size_t k = static_cast<size_t>(r) * g.cols + c;
        g.elevation[k] = static_cast<int16_t>(std::clamp(std::lround(s.h), long{kMinElevation}, long{kMaxElevation}));
        g.digit[k] = static_cast<uint8_t>(s.digit);
      }
    }
  };
  auto parallel = [](int count, const std::function<void(int, int)>& fn) {
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    const int band = (count + threads - 1) / threads;
    for (int t = 0; t < threads; ++t) {
      const int r0 = t * band, r1 = std::min(count, r0 + band);
      if (r0 < r1) pool.emplace_back(fn, r0, r1);
    }
    for (auto& th : pool) th.join();
  };
  parallel(lr, latticeWork);
  parallel(g.rows, work);
  return g;
}

}  // namespace tnb::databuild
