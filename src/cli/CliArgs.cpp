/*
 * Sorts a subcommand's words into valued options, switches and positional words in a single pass,
 * then answers lookups from those three stores. Malformed syntax fails during construction, but a
 * bad number or an unknown name fails only when the caller asks, so each command has to call
 * allowOnly itself to refuse misspelt options.
 */
#include "cli/CliArgs.h"

#include <cmath>

namespace tnb::cli {

CliArgs::CliArgs(const QStringList& args, const std::set<QString>& flags) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // A bare "--" and single-dash words such as "-5" count as positional.
    if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
      QString name = a.mid(2);
      const int eq = name.indexOf(QLatin1Char('='));
      if (eq >= 0) {
        options_.append({name.left(eq), name.mid(eq + 1)});
      } else if (flags.count(name)) {
        switches_.insert(name);
      } else {
        // The next word becomes the value whatever it looks like, so "--altitude -5" works.
        if (i + 1 >= args.size()) throw CliError(("option --" + name + " needs a value").toStdString());
        options_.append({name, args[++i]});
      }
    } else {
      positional_.append(a);
    }
  }
}

bool CliArgs::has(const QString& name) const {
  if (switches_.count(name)) return true;
  for (const auto& o : options_)
    if (o.first == name) return true;
  return false;
}

std::optional<QString> CliArgs::text(const QString& name) const {
  // The first of repeated options wins: "--lat 35 --lat 36" reads as 35.
  for (const auto& o : options_)
    if (o.first == name) return o.second;
  return std::nullopt;
}

QString CliArgs::required(const QString& name) const {
  auto v = text(name);
  if (!v) throw CliError(("missing option --" + name).toStdString());
  return *v;
}

double CliArgs::number(const QString& name) const {
  auto v = optionalNumber(name);
  if (!v) throw CliError(("missing option --" + name).toStdString());
  return *v;
}

std::optional<double> CliArgs::optionalNumber(const QString& name) const {
  auto v = text(name);
  if (!v) return std::nullopt;
  bool ok = false;
  const double d = v->toDouble(&ok);
  if (!ok || !std::isfinite(d))
    throw CliError(("option --" + name + " is not a number: " + *v).toStdString());
  return d;
}

void CliArgs::allowOnly(const std::set<QString>& names) const {
  for (const auto& o : options_)
    if (!names.count(o.first)) throw CliError(("unknown option --" + o.first).toStdString());
  for (const auto& s : switches_)
    if (!names.count(s)) throw CliError(("unknown option --" + s).toStdString());
}

}  // namespace tnb::cli
