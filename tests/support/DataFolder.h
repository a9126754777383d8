#pragma once
// Small synthetic data folders for the renderer and tnb tests: elevation tiles written from a function
// of the (Tokyo-datum) position, summit files, and the paths of the folder.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "core/AppPaths.h"
#include "geo/DemStore.h"
#include "geo/GeoPos.h"
#include "support/ElevationTile.h"

namespace tnb::test {

struct Terrain {
  int elevation = 0;  // metres
  int landClass = 0;  // 0–9
};
using TerrainFn = std::function<Terrain(double lat, double lon)>;

class DataFolder {
 public:
  DataFolder() {
    root_ = dir_.path() + "/";
    for (const char* sub : {"01", "03", "10", "50"}) QDir(root_).mkpath(sub);
  }
  QString root() const { return root_; }
  AppPaths paths() const { return AppPaths::ForDataFolder(root_); }

  // Map and elevation services that refuse at once (nothing listens on port 9), so that a window
  // on this folder never waits for or reaches a server.
  bool WriteRefusingServices() const {
    QFile ini(paths().servicesIni);
    if (!ini.open(QIODevice::WriteOnly)) return false;
    const QByteArray text =
        "[services]\ngsi_dem=http://127.0.0.1:9/{z}/{x}/{y}.txt\ngsi_std=http://127.0.0.1:9/{z}/{x}/{y}.png\n"
        "osm=http://127.0.0.1:9/{z}/{x}/{y}.png\ngsi_ort=http://127.0.0.1:9/{z}/{x}/{y}.jpg\n"
        "gsi_hillshade=http://127.0.0.1:9/{z}/{x}/{y}.png\n";
    return ini.write(text) == text.size();
  }

  // One .bh2 tile; each file value is placed at the south-west corner of its grid cell.
  void WriteTile(const QString& code, const TerrainFn& fn) const {
    const GeoPos o = MeshOrigin(code);
    test::WriteTile(root_ + "01/" + code + ".bh2", [&](int r, int c) {
      const Terrain t = fn(o.lat + (995 - 5 * r) / 12000.0, o.lon + c * 7.5 / 200 / 60);
      return EncodePost(t.elevation, t.landClass);
    });
  }

  // Every second-level tile whose south-west corner lies within the box.
  void WriteTiles(double south, double west, double north, double east, const TerrainFn& fn) const {
    for (double lat = south + 1.0 / 24; lat < north; lat += 5.0 / 60)
      for (double lon = west + 1.0 / 16; lon < east; lon += 7.5 / 60)
        WriteTile(MeshCodeOf(static_cast<float>(lon), static_cast<float>(lat)).second, fn);
  }

  void AppendLine(const QString& relPath, const QString& line) const {
    QFile f(root_ + relPath);
    f.open(QIODevice::Append);
    f.write((line + "\r\n").toUtf8());
  }

  // A summit in its first-level summit file.
  void AddSummit(const QString& name, const QString& reading, double elevation, double lat, double lon,
                 int cls) const {
    const QString first = MeshCodeOf(static_cast<float>(lon), static_cast<float>(lat)).first;
    AppendLine("03/" + first + ".033", QString("%1,%2,県,%3,%4,%5,%6")
                                           .arg(name, reading)
                                           .arg(elevation)
                                           .arg(lat, 0, 'f', 6)
                                           .arg(lon, 0, 'f', 6)
                                           .arg(cls));
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};

// Position d km from (lat, lon) towards north (dNorth) and east (dEast).
inline GeoPos Offset(double lat, double lon, double dNorthKm, double dEastKm) {
  return {lat + dNorthKm / 111.12, lon + dEastKm / (111.12 * std::cos(lat * kDegToRad))};
}

}  // namespace tnb::test
