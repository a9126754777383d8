#pragma once
// Importers of summit, place and municipality lists from CSV (UTF-8 or CP932, WGS84 decimal
// degrees). Positions are converted to the Tokyo datum and written in the data folder's layouts;
// records of the same name and position are replaced, all others kept. Readings in hiragana are
// stored in katakana. A bad line stops the import before anything is written; the files of an
// import are written under the data folder's lock and renamed into place only when all are written.
#include <QString>
#include <QStringList>

namespace tnb::databuild {

enum class CsvList { Summits, Places, Municipalities };

// The exact first line each layout must have.
QString CsvHeader(CsvList list);

struct CsvImportReport {
  QStringList lines;
  int records = 0;
  int replaced = 0;
};

// Throws DataBuildError "<file>:<line>: <reason>" for unreadable input.
CsvImportReport ImportCsv(CsvList list, const QString& dataFolder, const QString& csvPath);

// ひらがな → カタカナ; other characters unchanged.
QString HiraganaToKatakana(const QString& text);

// Splits one CSV line (fields may be quoted with "", with "" for a quote inside).
QStringList SplitCsvLine(const QString& line, bool* ok = nullptr);

}  // namespace tnb::databuild
