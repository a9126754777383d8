#pragma once
// Helpers of the tnb query commands: "name: value" lines or one JSON object (--json) for the
// results, and the checks on position arguments.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli/CliArgs.h"
#include "geo/GeoPos.h"
#include "geo/Numeric.h"

namespace tnb::cli {

// An ordered list of named results, printed as text lines or as one JSON object.
class ResultPrinter {
 public:
  void add(const QString& name, const QString& text) { items_.push_back({name, QJsonValue(text), text}); }
  void add(const QString& name, double number) { items_.push_back({name, QJsonValue(number), FormatGeneral(number)}); }
  void add(const QString& name, int number) { items_.push_back({name, QJsonValue(number), QString::number(number)}); }
  void add(const QString& name, bool flag) { items_.push_back({name, QJsonValue(flag), flag ? "true" : "false"}); }
  // Any JSON value (a list, an object) with its text form.
  void add(const QString& name, const QJsonValue& value, const QString& text) { items_.push_back({name, value, text}); }
  // A result that does not exist (JSON null, "none" in text).
  void addNull(const QString& name) { items_.push_back({name, QJsonValue(QJsonValue::Null), QStringLiteral("none")}); }

  void print(bool json) const {
    if (json) {
      QJsonObject object;
      for (const auto& item : items_) object.insert(item.name, item.value);
      std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
      std::fputc('\n', stdout);
    } else {
      for (const auto& item : items_) std::fprintf(stdout, "%s: %s\n", qPrintable(item.name), item.text.toUtf8().constData());
    }
    std::fflush(stdout);
  }

 private:
  struct Item {
    QString name;
    QJsonValue value;
    QString text;
  };
  std::vector<Item> items_;
};

}  // namespace tnb::cli

namespace tnb::cli {

// A latitude/longitude pair from two numeric options; throws CliError unless both are
// numbers and the position lies in Japan (latitude 10–46, longitude 120–149).
inline GeoPos RequireJapanPosition(const CliArgs& args, const QString& latName, const QString& lonName) {
  const GeoPos p{args.number(latName), args.number(lonName)};
  if (CheckInJapan(p.lat, p.lon) != 0)
    throw CliError(QString("position %1, %2 lies outside Japan (latitude 10 to 46, longitude 120 to 149)")
                       .arg(FormatGeneral(p.lat), FormatGeneral(p.lon))
                       .toStdString());
  return p;
}

inline void RejectPositional(const CliArgs& args) {
  if (!args.positional().isEmpty())
    throw CliError(("unexpected argument: " + args.positional().first()).toStdString());
}

}  // namespace tnb::cli
