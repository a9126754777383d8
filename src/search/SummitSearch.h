#pragma once
// Searching the all-Japan summit list and the municipality list: the dialog's own line splitter,
// the filters, the fixed-column list lines and the result texts.
#include <QString>
#include <QStringList>

namespace tnb {

// What the search dialog looks for.
enum SearchMode : int { kSummitSearch = 1, kMunicipalitySearch = 2 };

// Fields 1..9 of a list line (index 0 is field 1): each field before a "," trimmed ("0" when the
// rest starts with ","), the remainder the last field ("0" when empty); later fields stay empty.
// Control characters (tabs, NUL) are dropped from the fields.
QStringList SplitSearchLine(const QString& line);

// Hiragana mapped to katakana, then trimmed.
QString ToKatakana(const QString& text);

struct SearchSettings {
  bool bandOn = false;
  QString bandText;
  float lower = 0, upper = 0;
  bool prefectureOn = false;
  QString prefecture;
  bool textOn = false;
  QString text;
  QString kanaText;
  bool classOn = false;
  int classLimit = 0;
  QString classText;

  // Sets the band from an item of the elevation list: lower = the number before the first "m",
  // upper = lower + 100, or 4000 from 3000 on.
  void SetBand(const QString& item);
  // Sets the class limit from an item of the class list (1 "100名", 2 "200名", 3 "300名", 4 "1003").
  void SetClass(const QString& item);
  void SetText(const QString& typed);
};

struct SearchResult {
  QStringList hits;       // raw lines; hit number n is hits[n − 1]
  QStringList listLines;  // the list box lines, same order
  QString countText;      // the red count line
  QString conditionText;  // the blue line of conditions (summits only)
  QString error;          // a field that should be a number was not; the scan stopped there
};

SearchResult ScanSummits(const QString& listPath, const SearchSettings& settings);
SearchResult ScanMunicipalities(const QString& listPath, const SearchSettings& settings);

QString SummitListLine(const QStringList& fields);
QString MunicipalityListLine(const QStringList& fields);
QString SummitConditionText(const SearchSettings& settings);
QString SummitClassName(int summitClass);  // "100名山" … "1003山", empty otherwise

// The selected-item box text: the list line up to and including its first ideographic space.
QString SelectedItemText(const QString& listLine);

QStringList ElevationBandItems();  // "3000m以上", "2900m - 2999m", … "0m - 99m"
QStringList PrefectureItems();     // the 47 prefectures, 北海道 first
QStringList ClassItems();          // "100名山", "200名山", "300名山", "1003 山以上"

}  // namespace tnb
