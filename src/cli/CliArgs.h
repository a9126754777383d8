#pragma once
// Argument reading for the tnb subcommands: "--key value" options, "--flag" switches and
// positional words. Bad input throws CliError, which main() prints as one line and turns
// into exit status 2.
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <stdexcept>

namespace tnb::cli {

struct CliError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CliArgs {
 public:
  // args: everything after the subcommand words. flags: option names that take no value.
  CliArgs(const QStringList& args, const std::set<QString>& flags);

  bool has(const QString& name) const;
  std::optional<QString> text(const QString& name) const;
  QString required(const QString& name) const;
  double number(const QString& name) const;  // required, must parse as a number
  std::optional<double> optionalNumber(const QString& name) const;
  const QStringList& positional() const { return positional_; }
  // Throws when an option was given that the command does not know.
  void allowOnly(const std::set<QString>& names) const;

 private:
  QList<QPair<QString, QString>> options_;
  std::set<QString> switches_;
  QStringList positional_;
};

}  // namespace tnb::cli
