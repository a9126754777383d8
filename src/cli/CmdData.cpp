// tnb data …: the data-folder builder and the importers of real data.
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "databuild/AtomicWrite.h"
#include "databuild/CsvImporter.h"
#include "databuild/DemImporter.h"
#include "databuild/FolderBuilder.h"
#include "geo/DemStore.h"

namespace tnb::cli {

namespace {

void PrintLines(const QStringList& lines) {
  for (const QString& l : lines) std::fprintf(stdout, "%s\n", qPrintable(l));
  std::fflush(stdout);
}

// Data-builder failures are one line on stderr and exit status 1.
template <class Fn>
int Guarded(const char* command, Fn fn) {
  // Only DataBuildError becomes status 1 here. A CliError thrown inside fn passes through to
  // main(), which turns it into status 2, so wrong usage and failed work stay distinguishable.
  try {
    return fn();
  } catch (const databuild::DataBuildError& e) {
    std::fprintf(stderr, "tnb %s: %s\n", command, e.what());
    return 1;
  }
}

}  // namespace

// Options are read before Guarded is entered, and the builder runs inside it. Only --out is
// mandatory; a missing --leaflet is handed on as a null string.
int CmdDataBuild(const QStringList& argList) {
  CliArgs args(argList, {"demo", "force"});
  args.allowOnly({"out", "demo", "leaflet", "force"});
  if (!args.positional().isEmpty()) throw CliError("unexpected argument: " + args.positional().first().toStdString());
  databuild::BuildOptions options;
  options.outDir = args.required("out");
  options.demo = args.has("demo");
  options.force = args.has("force");
  options.leafletDir = args.text("leaflet").value_or(QString());
  return Guarded("data build", [&] {
    PrintLines(databuild::BuildDataFolder(options).lines);
    return 0;
  });
}

}  // namespace tnb::cli

namespace tnb::cli {

namespace {

// Collects the options shared by both elevation importers. A missing folder throws DataBuildError,
// so call this inside Guarded, as both importers do; outside it the error would not become the
// one-line message with status 1.
databuild::DemImportOptions DemOptions(const CliArgs& args) {
  databuild::DemImportOptions o;
  o.outDir = args.required("out");
  if (!QFileInfo(o.outDir).isDir()) throw databuild::DataBuildError(o.outDir + QStringLiteral(": no such data folder (create it with tnb data build)"));
  // Without --bbox the field keeps the default of DemImportOptions.
  if (auto b = args.text("bbox")) o.bbox = databuild::ParseBox(*b);
  o.landMask = args.text("land-mask").value_or(QString());
  o.landCover = args.text("land-cover").value_or(QString());
  return o;
}

// Common body of the three CSV importers, which differ only in the list they fill and in the
// command name put before an error. The lambda may capture by reference because Guarded runs it
// before returning.
int ImportList(const QStringList& argList, databuild::CsvList list, const char* command) {
  CliArgs args(argList, {});
  args.allowOnly({"out"});
  if (args.positional().size() != 1) throw CliError("give exactly one CSV file");
  const QString out = args.required("out");
  return Guarded(command, [&] {
    PrintLines(databuild::ImportCsv(list, out, args.positional().first()).lines);
    return 0;
  });
}

}  // namespace

// Accepts several rasters in one call and passes them on in the order given.
int CmdDataImportDem(const QStringList& argList) {
  CliArgs args(argList, {});
  args.allowOnly({"out", "bbox", "land-mask", "land-cover"});
  if (args.positional().isEmpty()) throw CliError("give at least one raster file");
  return Guarded("data import-dem", [&] {
    PrintLines(databuild::ImportDemRasters(DemOptions(args), args.positional()).lines);
    return 0;
  });
}

int CmdDataImportGsiTiles(const QStringList& argList) {
  CliArgs args(argList, {});
  args.allowOnly({"out", "url", "bbox", "zoom", "land-mask", "land-cover", "timeout-ms"});
  if (!args.positional().isEmpty()) throw CliError("unexpected argument: " + args.positional().first().toStdString());
  // Read as a double so that a fraction can be refused rather than cut off: 14.5 fails the floor
  // test, while "14.0" passes as 14.
  const double zoom = args.optionalNumber("zoom").value_or(14);
  if (zoom != std::floor(zoom) || zoom < 0 || zoom > 18) throw CliError("--zoom must be a whole number 0 to 18");
  const double timeout = args.optionalNumber("timeout-ms").value_or(10000);
  // The range is checked before the cast, since converting a double that does not fit an int is
  // undefined. A fraction is dropped, so 1500.7 becomes 1500.
  if (timeout < 1 || timeout > 3600000) throw CliError("--timeout-ms must be 1 to 3600000");
  const int timeoutMs = static_cast<int>(timeout);
  return Guarded("data import-gsi-tiles", [&] {
    // Has to come first: it confirms that the output folder exists before the settings are looked
    // up beneath it.
    const databuild::DemImportOptions o = DemOptions(args);
    databuild::GsiImportOptions gsi;
    // An explicit --url wins over the folder's settings, but value_or evaluates its argument
    // regardless, so the settings are loaded even then. With --out data in /work, the path passed
    // is "/work/data/10/".
    gsi.url = args.text("url").value_or(ServiceSettings::Load(QDir(o.outDir).absolutePath() + QStringLiteral("/10/")).gsiDem);
    gsi.zoom = static_cast<int>(zoom);
    gsi.timeoutMs = timeoutMs;
    PrintLines(databuild::ImportGsiTiles(o, gsi).lines);
    return 0;
  });
}

int CmdDataImportSummits(const QStringList& args) {
  return ImportList(args, databuild::CsvList::Summits, "data import-summits");
}
int CmdDataImportPlaces(const QStringList& args) {
  return ImportList(args, databuild::CsvList::Places, "data import-places");
}
int CmdDataImportMunicipalities(const QStringList& args) {
  return ImportList(args, databuild::CsvList::Municipalities, "data import-municipalities");
}

// Joins the command entries to their functions by name. A new command needs both an entry in
// DataCommandEntries and a row in this map with exactly the same name.
std::vector<Command> DataCommands() {
  const std::map<QString, std::function<int(const QStringList&)>> runs = {
      {"data build", CmdDataBuild},
      {"data import-dem", CmdDataImportDem},
      {"data import-gsi-tiles", CmdDataImportGsiTiles},
      {"data import-summits", CmdDataImportSummits},
      {"data import-places", CmdDataImportPlaces},
      {"data import-municipalities", CmdDataImportMunicipalities},
  };
  std::vector<Command> commands = DataCommandEntries();
  // at() throws std::out_of_range for an entry without a row, so a mismatch shows up here and not
  // as an empty function when the command is run. A row without an entry is ignored.
  for (Command& c : commands) c.run = runs.at(QString::fromLatin1(c.name));
  return commands;
}

}  // namespace tnb::cli
