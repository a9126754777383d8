// Summit, place-name and point lists and the search lists, on any text: the records read, the
// nearest-summit lookup and the searches.
#include "FuzzSupport.h"
#include "geo/PlaceData.h"
#include "geo/TextFile.h"
#include "search/SummitSearch.h"

#include <cmath>

using namespace tnb;

namespace {

// Writes the same bytes to four list files, so that one input reaches the summit, place-name,
// national and municipality readers. Records read back must have clean texts and usable positions,
// and the searches then run over the same files, first with default settings and then with several
// filters set. Calls whose result is dropped only have to return.
void CheckRecordTexts(const QString& name, const QString& reading) {
  TNB_FUZZ_CHECK(!HasControlCharacter(name) && !HasControlCharacter(reading));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  fuzz::WriteScratch(QStringLiteral("03/5338.033"), bytes);
  fuzz::WriteScratch(QStringLiteral("50/5338.50"), bytes);
  const QString national = fuzz::WriteScratch(QStringLiteral("03/1308.033"), bytes);
  const QString towns = fuzz::WriteScratch(QStringLiteral("03/11.03"), bytes);
  const PlaceData places(fuzz::Scratch() + QStringLiteral("03"), fuzz::Scratch() + QStringLiteral("50"));

  for (const PeakRecord& p : places.ReadPeakFile(QStringLiteral("5338"))) {
    CheckRecordTexts(p.name, p.reading);
    // The comparisons also fail for NaN, so only the elevation needs isfinite.
    TNB_FUZZ_CHECK(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180 && std::isfinite(p.elevation));
  }
  for (const PlaceNameRecord& p : places.ReadPlaceFile(QStringLiteral("5338"))) {
    CheckRecordTexts(p.name, p.reading);
    TNB_FUZZ_CHECK(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180 && std::isfinite(p.elevation));
  }
  PlaceData::ReadPeakList(national);
  // No summit is a valid answer; one that is returned must lie within 500 m of the point, which is
  // Mt Fuji in the data datum.
  if (const auto nearest = places.NearestSummit(138.7307, 35.3573)) TNB_FUZZ_CHECK(nearest->distanceKm < 0.5);
  places.HasSummitFile(138.7307, 35.3573);

  SearchSettings all;
  ScanSummits(national, all);
  SearchSettings narrow;
  narrow.SetBand(QStringLiteral("3000m以上"));
  narrow.SetClass(QStringLiteral("1003 山"));
  narrow.SetText(QStringLiteral("ふじ"));
  narrow.prefectureOn = true;
  narrow.prefecture = QStringLiteral("山梨県");
  const SearchResult r = ScanSummits(national, narrow);
  // Hits and display lines must stay equal in number, one line for each hit.
  TNB_FUZZ_CHECK(r.hits.size() == r.listLines.size());
  // Takes apart lines that were built from arbitrary file text.
  for (const QString& line : r.listLines) SelectedItemText(line);
  ScanMunicipalities(towns, narrow);
  return 0;
}
