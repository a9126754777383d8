#pragma once
// The choices of the option boxes that more than one screen offers.
#include <QStringList>

namespace tnb {

// Sea-of-clouds altitudes 100 … 3000 m; 1000 m is chosen at the start.
inline QStringList CloudAltitudeItems() {
  QStringList items;
  for (int m = 100; m <= 3000; m += 100) items << QString::number(m);
  return items;
}
inline constexpr int kDefaultCloudAltitudeIndex = 9;
// The sea-of-clouds altitude that means "no sea of clouds".
inline constexpr float kNoCloudSea = -10000;

}  // namespace tnb
