/*
 * Invents names for the demo terrain and puts them where the ground suits them. Summits come
 * first, found with sliding maximum and minimum filters and ranked by height; places follow, drawn
 * at random until a cell meets the rule of their kind. The point lists and the municipalities are
 * then derived from the finished places. All names draw on one stem pool, and seeds are fixed, so
 * the same grid gives the same names. The order of the draws is part of the result: an added
 * summit or table row changes what follows it.
 */
#include "databuild/DemoNames.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "databuild/Prng.h"
#include "databuild/TileWriter.h"
#include "geo/DemStore.h"
#include "geo/PlaceData.h"

namespace tnb::databuild {

namespace {

// Both texts are UTF-8 and go through QString::fromUtf8.
struct Part {
  const char* text;
  const char* reading;
};

// Parts of the invented names (kanji with their katakana readings).
constexpr Part kFirst[] = {{"赤", "アカ"}, {"青", "アオ"}, {"白", "シロ"}, {"黒", "クロ"}, {"大", "オオ"},
                           {"小", "コ"},   {"東", "ヒガシ"}, {"西", "ニシ"}, {"南", "ミナミ"}, {"北", "キタ"},
                           {"中", "ナカ"}, {"高", "タカ"}, {"長", "ナガ"}, {"丸", "マル"}, {"鷹", "タカ"},
                           {"雲", "クモ"}, {"霧", "キリ"}, {"風", "カゼ"}, {"雪", "ユキ"}, {"星", "ホシ"}};
constexpr Part kSecond[] = {{"石", "イシ"}, {"松", "マツ"}, {"沢", "サワ"}, {"森", "モリ"}, {"川", "カワ"},
                            {"倉", "クラ"}, {"原", "ハラ"}, {"城", "シロ"}, {"鳥", "トリ"}, {"花", "ハナ"},
                            {"岩", "イワ"}, {"杉", "スギ"}, {"窪", "クボ"}, {"峠", "トウゲ"}, {"木", "キ"},
                            {"谷", "タニ"}};
constexpr Part kPeakSuffix[] = {{"岳", "ダケ"}, {"山", "ヤマ"}, {"峰", "ミネ"}, {"ヶ岳", "ガタケ"}};

// The municipality step cuts this prefix off again by its length.
const QString kDemo = QStringLiteral("デモ");
const QString kDemoReading = QStringLiteral("デモ");

// Every distinct stem ("赤", "赤石" …) once, in a shuffled but fixed order.
class StemPool {
 public:
  // The 20 single stems come first and the 20 × 16 = 320 pairs after them, each group shuffled by
  // itself, so the shortest names are used up first.
  explicit StemPool(uint64_t seed) {
    for (const auto& a : kFirst) stems_.push_back({QString::fromUtf8(a.text), QString::fromUtf8(a.reading)});
    std::vector<std::pair<QString, QString>> two;
    for (const auto& a : kFirst)
      for (const auto& b : kSecond)
        two.push_back({QString::fromUtf8(a.text) + QString::fromUtf8(b.text),
                       QString::fromUtf8(a.reading) + QString::fromUtf8(b.reading)});
    Shuffle(stems_, seed);
    Shuffle(two, seed + 1);
    stems_.insert(stems_.end(), two.begin(), two.end());
  }
  // Starts again from the first stem after 340 calls, so longer runs repeat stems instead of
  // failing.
  std::pair<QString, QString> next() { return stems_[static_cast<size_t>(index_++) % stems_.size()]; }

 private:
  static void Shuffle(std::vector<std::pair<QString, QString>>& v, uint64_t seed) {
    Prng rng(seed);
    // Fisher–Yates from the end: each position swaps with one at or before it. std::shuffle would
    // not promise the same order with every standard library.
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
  }
  std::vector<std::pair<QString, QString>> stems_;
  int index_ = 0;
};

// Sliding maximum over a window of 2·radius + 1 along a strided line.
void SlidingMax(const int16_t* in, int16_t* out, int n, int stride, int radius) {
  // Holds indexes whose values fall from front to back, so the front is the maximum of the window.
  // Each index enters and leaves at most once, which keeps the cost linear for any radius.
  std::deque<int> dq;
  int next = 0;
  for (int i = 0; i < n; ++i) {
    // The window is cut off at the ends of the line. With values 3, 1, 5 and radius 1 the output
    // is 3, 5, 5.
    const int hi = std::min(n - 1, i + radius);
    while (next <= hi) {
      while (!dq.empty() && in[static_cast<size_t>(dq.back()) * stride] <= in[static_cast<size_t>(next) * stride]) dq.pop_back();
      dq.push_back(next++);
    }
    while (dq.front() < i - radius) dq.pop_front();
    // in and out must be different arrays, because input behind i is still compared later.
    out[static_cast<size_t>(i) * stride] = in[static_cast<size_t>(dq.front()) * stride];
  }
}

// Flat-earth distance, good enough for a few kilometres. The width of a degree of longitude is
// taken at the latitude of a.
double KmBetween(const GeoPos& a, const GeoPos& b) {
  const double dy = (a.lat - b.lat) * 110.95;
  const double dx = (a.lon - b.lon) * 111.32 * std::cos(a.lat * kDegToRad);
  return std::hypot(dx, dy);
}

// Row and column in the demo grid, counted from the north-west corner, with the height in metres.
struct Summit {
  int r, c;
  int elev;
};

// Summits: cells that are the highest within about 1.6 km and stand at least 150 m above the
// lowest ground there, at least 3 km apart (the higher one wins).
std::vector<Summit> FindSummits(const DemoGrid& g) {
  const int rows = g.rows, cols = g.cols;
  std::vector<int16_t> tmp(g.elevation.size()), mx(g.elevation.size()), mn(g.elevation.size());
  // A maximum along the rows and then along the columns equals the maximum over the whole
  // rectangle. Cells are about 57 m wide and 46 m high here, so 26 columns and 36 rows both come
  // to roughly 1.6 km.
  for (int r = 0; r < rows; ++r) SlidingMax(&g.elevation[static_cast<size_t>(r) * cols], &tmp[static_cast<size_t>(r) * cols], cols, 1, 26);
  for (int c = 0; c < cols; ++c) SlidingMax(&tmp[c], &mx[c], rows, cols, 36);
  // Minimum filter through negated values.
  std::vector<int16_t> neg(g.elevation.size());
  for (size_t i = 0; i < neg.size(); ++i) neg[i] = static_cast<int16_t>(-g.elevation[i]);
  for (int r = 0; r < rows; ++r) SlidingMax(&neg[static_cast<size_t>(r) * cols], &tmp[static_cast<size_t>(r) * cols], cols, 1, 26);
  for (int c = 0; c < cols; ++c) SlidingMax(&tmp[c], &mn[c], rows, cols, 36);
  std::vector<Summit> cand;
  // Leaves out the last two rows and columns, which the grid carries beyond its meshes.
  for (int r = 0; r < rows - 2; ++r)
    for (int c = 0; c < cols - 2; ++c) {
      const size_t i = static_cast<size_t>(r) * cols + c;
      const int e = g.elevation[i];
      const bool water = g.digit[i] == kLandClassSea || g.digit[i] == kLandClassInlandWater;
      // mn holds the negated minimum, so the sum is the rise above the lowest ground: 400 m over
      // 230 m gives 400 - 230 = 170 and passes. Each cell of a level top qualifies; the spacing
      // check thins them out.
      if (e >= 150 && e == mx[i] && e + mn[i] >= 150 && !water) cand.push_back({r, c, e});
    }
  // Highest first, so that a lower candidate gives way to a summit already kept. Equal heights
  // stay in grid order.
  std::stable_sort(cand.begin(), cand.end(), [](const Summit& a, const Summit& b) { return a.elev > b.elev; });
  // Spacing check through buckets of about 3 km.
  constexpr int kBucketRows = 72, kBucketCols = 48;
  const int bRows = rows / kBucketRows + 1, bCols = cols / kBucketCols + 1;
  std::vector<std::vector<int>> buckets(static_cast<size_t>(bRows) * bCols);
  std::vector<Summit> kept;
  for (const auto& s : cand) {
    const GeoPos p = g.centre(s.r, s.c);
    const int br = s.r / kBucketRows, bc = s.c / kBucketCols;
    bool close = false;
    for (int dr = -1; dr <= 1 && !close; ++dr)
      for (int dc = -1; dc <= 1 && !close; ++dc) {
        const int rr = br + dr, cc = bc + dc;
        if (rr < 0 || cc < 0 || rr >= bRows || cc >= bCols) continue;
        for (int k : buckets[static_cast<size_t>(rr) * bCols + cc])
          if (KmBetween(p, g.centre(kept[k].r, kept[k].c)) < 3.0) {
            close = true;
            break;
          }
      }
    if (close) continue;
    // The bucket stores the index the summit is about to get, so this has to come before the
    // push_back.
    buckets[static_cast<size_t>(br) * bCols + bc].push_back(static_cast<int>(kept.size()));
    kept.push_back(s);
  }
  // Still sorted by falling height; GenerateDemoNames uses the index as the rank.
  return kept;
}

// The first 40 ranks get classes 1–4 whatever their height, so these classes occur even in low
// terrain. Later ones go by height: rank 45 at 1600 m is class 6.
int ClassOfRank(int rank, int elev) {
  if (rank < 4) return 1;
  if (rank < 10) return 2;
  if (rank < 18) return 3;
  if (rank < 40) return 4;
  if (elev >= 2000) return 5;
  if (elev >= 1500) return 6;
  if (elev >= 1000) return 7;
  if (elev >= 600) return 8;
  return 9;
}

// Rise over run across the neighbouring cells, the steeper of north–south and west–east. 92 m and
// 112 m are about two cells, so a difference of 23 m between the rows above and below gives 0.25.
// The clamping keeps the reads inside the grid.
double Slope(const DemoGrid& g, int r, int c) {
  const int r0 = std::max(0, r - 1), r1 = std::min(g.rows - 1, r + 1);
  const int c0 = std::max(0, c - 1), c1 = std::min(g.cols - 1, c + 1);
  const double dz = std::max(std::abs(g.elev(r1, c) - g.elev(r0, c)) / 92.0, std::abs(g.elev(r, c1) - g.elev(r, c0)) / 112.0);
  return dz;
}

struct PlaceKind {
  int kind;
  const char* suffix;
  const char* reading;
  int count;
  // Added to the ground height to give the elevation in the record.
  int height;  // metres above the ground for buildings and towers
  // placement rule
  int minElev, maxElev;
  int needDigit;  // -1 any land, else the digit required (or 8 = coast)
  double maxSlope;
};

// Kinds are placed in table order: earlier rows take ground first and use up random numbers and
// stems, so moving or adding a row changes the rows after it. The municipality step relies on the
// suffix lengths of kinds 11 and 15.
constexpr PlaceKind kPlaceKinds[] = {
    {11, "駅", "エキ", 14, 0, 1, 600, -1, 0.08},
    {12, "小屋", "ゴヤ", 14, 0, 1900, 3100, -1, 1.0},
    {15, "村", "ムラ", 40, 0, 1, 900, -1, 0.25},
    {20, "ビル", "ビル", 8, 120, 1, 300, 3, 0.1},
    {22, "鉄塔", "テットウ", 6, 60, 500, 1600, -1, 1.0},
    {25, "灯台", "トウダイ", 6, 25, 1, 40, 8, 1.0},
    {26, "電波塔", "デンパトウ", 5, 80, 1000, 2500, -1, 1.0},
    {31, "ゴルフ場", "ゴルフジョウ", 6, 0, 200, 800, -1, 0.15},
    {70, "スキー場", "スキージョウ", 6, 0, 1200, 2000, -1, 0.6},
    {76, "温泉", "オンセン", 10, 0, 300, 1300, -1, 0.4},
    {80, "タワー", "タワー", 2, 333, 1, 150, 3, 0.1},
    {81, "高層ビル", "コウソウビル", 3, 240, 1, 150, 3, 0.1},
    {82, "庁舎", "チョウシャ", 3, 60, 1, 400, 3, 0.1},
    {83, "病院", "ビョウイン", 3, 40, 1, 400, 3, 0.1},
    {84, "学校", "ガッコウ", 3, 20, 1, 500, -1, 0.1},
    {85, "工場", "コウジョウ", 3, 30, 1, 300, -1, 0.1},
    {91, "公園", "コウエン", 4, 0, 1, 800, -1, 0.2},
    {92, "ダム", "ダム", 4, 0, 300, 1500, -1, 1.0},
    {93, "湖畔", "コハン", 4, 0, 700, 1200, -1, 0.3},
    {94, "峠", "トウゲ", 4, 0, 800, 2200, -1, 1.0},
    {95, "展望台", "テンボウダイ", 4, 0, 500, 2000, -1, 1.0},
    {99, "", "", 40, 0, 1, 2500, -1, 1.0},
};

}  // namespace

// The first matching test wins, so the order matters. The volcano at 35.36, 138.73 passes the
// first four tests and falls into the fifth, west of 139.15: 山梨県.
QString DemoPrefecture(double lat, double lon) {
  if (lat < 35.15 && lon < 139.15) return QStringLiteral("静岡県");
  if (lat < 35.05) return QStringLiteral("東京都");  // the islands
  if (lon >= 139.1 && lat < 35.65) return QStringLiteral("神奈川県");
  if (lon < 138.15) return lat > 35.45 ? QStringLiteral("長野県") : QStringLiteral("静岡県");
  if (lat < 35.95) return lon < 139.15 ? QStringLiteral("山梨県") : QStringLiteral("東京都");
  return lon < 138.75 ? QStringLiteral("長野県") : QStringLiteral("埼玉県");
}

DemoNames GenerateDemoNames(const DemoGrid& g) {
  DemoNames out;
  // Two separate generators: the stem order does not depend on how many random cells are tried.
  StemPool stems(0x5eed0001ULL);
  Prng rng(0x5eed0002ULL);

  // Summits on the local maxima.
  const std::vector<Summit> summits = FindSummits(g);
  for (size_t i = 0; i < summits.size(); ++i) {
    const Summit& s = summits[i];
    const GeoPos p = g.centre(s.r, s.c);
    PeakRecord rec;
    // The highest summit has a fixed name and takes no stem from the pool.
    if (i == 0) {
      rec.name = kDemo + QStringLiteral("富士");
      rec.reading = kDemoReading + QStringLiteral("フジ");
    } else {
      const auto stem = stems.next();
      const Part& suf = kPeakSuffix[rng.below(4)];
      rec.name = kDemo + stem.first + QString::fromUtf8(suf.text);
      rec.reading = kDemoReading + stem.second + QString::fromUtf8(suf.reading);
    }
    rec.prefecture = DemoPrefecture(p.lat, p.lon);
    rec.elevation = s.elev;
    rec.lat = p.lat;
    rec.lon = p.lon;
    rec.kind = ClassOfRank(static_cast<int>(i), s.elev);
    out.summits.push_back(rec);
  }

  // Places: random cells that satisfy each kind's rule, at least 1.5 km apart.
  std::vector<GeoPos> used;
  // used is shared by all kinds, so the distance holds between different kinds too. Summits are
  // not in it, and a place may lie close to one.
  auto farEnough = [&](const GeoPos& p) {
    for (const auto& u : used)
      if (KmBetween(p, u) < 1.5) return false;
    return true;
  };
  const int innerRows = g.rows - 2, innerCols = g.cols - 2;
  for (const auto& k : kPlaceKinds) {
    int placed = 0;
    // The limit ends the search where the terrain hardly offers a fitting cell; the kind then gets
    // fewer places than its count, without an error.
    for (int attempt = 0; attempt < 400000 && placed < k.count; ++attempt) {
      const int r = rng.below(innerRows), c = rng.below(innerCols);
      const int d = g.cls(r, c);
      const int e = g.elev(r, c);
      // Water is ruled out for every kind, including those that accept any digit.
      if (d == kLandClassSea || d == kLandClassInlandWater) continue;
      if (e < k.minElev || e > k.maxElev) continue;
      if (k.needDigit >= 0 && d != k.needDigit) continue;
      if (Slope(g, r, c) > k.maxSlope) continue;
      const GeoPos p = g.centre(r, c);
      if (!farEnough(p)) continue;
      used.push_back(p);
      // Taken after all tests have passed, so rejected cells use up no stems.
      const auto stem = stems.next();
      PlaceNameRecord rec;
      rec.name = kDemo + stem.first + QString::fromUtf8(k.suffix);
      rec.reading = kDemoReading + stem.second + QString::fromUtf8(k.reading);
      // The top of the structure: a 333 m tower on ground at 20 m is listed with 353 m.
      rec.elevation = e + k.height;
      rec.lat = p.lat;
      rec.lon = p.lon;
      rec.kind = k.kind;
      out.places.push_back(rec);
      ++placed;
    }
  }

  // The two point lists: tall marks seen from far (03.03) and further named points (150.03).
  auto pointFrom = [&](const PlaceNameRecord& pl, int kind) {
    PeakRecord r;
    r.name = pl.name;
    r.reading = pl.reading;
    r.prefecture = DemoPrefecture(pl.lat, pl.lon);
    r.elevation = pl.elevation;
    r.lat = pl.lat;
    r.lon = pl.lon;
    r.kind = kind;
    return r;
  };
  // The points are copies; the places themselves stay in out.places.
  for (const auto& pl : out.places) {
    if (pl.kind == 80 || pl.kind == 81 || pl.kind == kKindRedTriangle22 || pl.kind == kKindRedTriangle26)
      out.nearPoints.push_back(pointFrom(pl, pl.kind));
    if (pl.kind == 94 || pl.kind == 95 || pl.kind == kKindWhiteSpire)
      out.farPoints.push_back(pointFrom(pl, pl.kind));
  }

  // Municipalities at the villages and towns.
  const char* kinds[] = {"市", "町", "村"};
  const char* kindReadings[] = {"シ", "マチ", "ムラ"};
  int m = 0;
  for (const auto& pl : out.places) {
    // Places are in table order, so the stations come before the villages until the limit of 24 is
    // reached.
    if (pl.kind != 15 && pl.kind != 11) continue;
    const int t = m % 3;
    PeakRecord r;
    // Cuts off the prefix and the one-character suffix (駅 or 村); the reading loses two characters
    // (エキ or ムラ). So デモ赤石駅 leaves 赤石, which becomes デモ赤石市 when t is 0. A longer suffix for these
    // kinds would need new numbers here.
    const QString stem = pl.name.mid(kDemo.size(), pl.name.size() - kDemo.size() - (pl.kind == 15 ? 1 : 1));
    const QString stemReading = pl.reading.mid(kDemoReading.size(), pl.reading.size() - kDemoReading.size() - (pl.kind == 15 ? 2 : 2));
    r.name = kDemo + stem + QString::fromUtf8(kinds[t]);
    r.reading = kDemoReading + stemReading + QString::fromUtf8(kindReadings[t]);
    r.prefecture = DemoPrefecture(pl.lat, pl.lon);
    r.elevation = pl.elevation;
    r.lat = pl.lat;
    r.lon = pl.lon;
    out.municipalities.push_back(r);
    if (++m >= 24) break;
  }
  return out;
}

}  // namespace tnb::databuild
