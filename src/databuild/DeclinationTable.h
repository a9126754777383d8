#pragma once
// The magnetic declination table: one line per second-level mesh of Japan,
// "<lat>,<lon>,<d>°<m>′,<code>" with the mesh centre (Tokyo datum), the westward declination in
// whole degrees and minutes, and the six-digit code, from the GSI approximate formula (2010.0).
#include <QString>
#include <QStringList>

namespace tnb::databuild {

// "7°20′": degrees and rounded minutes.
QString FormatDeclination(double minutes);
// The lines for every second-level mesh of the first-level meshes P 36–68 × U 22–45
// (24° to 46° N, 122° to 146° E: the main islands, the Ryukyu and the Ogasawara islands).
QStringList DeclinationLines();

}  // namespace tnb::databuild
