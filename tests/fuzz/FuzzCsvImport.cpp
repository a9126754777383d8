// The CSV importers of summits, places and municipalities, on any text, into a data folder that
// may already hold a name file (the part of the input after a line "====").
#include "FuzzSupport.h"
#include "databuild/AtomicWrite.h"
#include "databuild/CsvImporter.h"
#include "geo/TextFile.h"

using namespace tnb;
using namespace tnb::databuild;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const CsvList lists[] = {CsvList::Summits, CsvList::Places, CsvList::Municipalities};
  const CsvList list = lists[data[0] % 3];
  const QByteArray rest = fuzz::Bytes(data + 1, size - 1);
  const qsizetype split = rest.indexOf("\n====\n");
  const QByteArray csv = split < 0 ? rest : rest.left(split);
  const QByteArray existing = split < 0 ? QByteArray() : rest.mid(split + 6);

  const QString root = fuzz::Scratch() + QStringLiteral("data");
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  const char* existingFiles[] = {"03/5338.033", "50/5338.50", "03/11.03"};
  QString before;
  if (!existing.isEmpty()) before = fuzz::WriteScratch(QStringLiteral("data/") + QLatin1String(existingFiles[data[0] % 3]), existing);
  const QString input = fuzz::WriteScratch(QStringLiteral("in.csv"), csv);
  try {
    ImportCsv(list, root, input);
    // A name file that was rewritten holds no text that failed to decode.
    if (!before.isEmpty()) {
      QFile f(before);
      TNB_FUZZ_CHECK(f.open(QIODevice::ReadOnly));
      if (f.readAll() != existing) TNB_FUZZ_CHECK(ReadTextFile(before).undecodableLine == 0);
    }
  } catch (const DataBuildError&) {
    // Refused with a message: the existing file is untouched.
    if (!before.isEmpty()) {
      QFile f(before);
      TNB_FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == existing);
    }
  }
  return 0;
}
