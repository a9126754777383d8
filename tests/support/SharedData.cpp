/*
 * Locates shared test data, preferring the folder in TNB_SHARED_DATA over the built-in one, and
 * reports the first absent file.
 */
#include "support/SharedData.h"

#include <QFileInfo>

namespace tnb::test {

QString SharedDataFolder() {
  const QString folder = qEnvironmentVariable("TNB_SHARED_DATA");
  return folder.isEmpty() ? QStringLiteral(TNB_SHARED_DATA_BUILT) : folder;
}

QString SharedDataFile(const QString& relative) { return SharedDataFolder() + QLatin1Char('/') + relative; }

QString SharedDataMissing(const QStringList& relatives) {
  for (const QString& relative : relatives)
    if (!QFileInfo(SharedDataFile(relative)).isFile())
      return QStringLiteral("no shared real data: %1 is absent (TNB_SHARED_DATA names the folder)")
          .arg(SharedDataFile(relative));
  // An empty result means that nothing is missing, which also holds for an empty list.
  return {};
}

}  // namespace tnb::test
