// tnb: headless access to Tenbora's engines (rendering, queries, the data builder).
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "cli/CliArgs.h"
#include "cli/Commands.h"

namespace {

void PrintUsage() {
  std::fprintf(stdout, "usage: tnb [--data DIR] <command> [options]\n\ncommands:\n");
  for (const auto& c : tnb::cli::AllCommands())
    std::fprintf(stdout, "  %-22s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  // Rendering uses QPainter text on QImages, which needs a GUI application; the offscreen
  // platform keeps tnb usable without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The words are taken before the application object sees them: Qt would take options such
  // as "--style" (a tnb option) for its own.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage();
    return args.isEmpty() ? 2 : 0;
  }
  // Longest command name that matches the leading words.
  const tnb::cli::Command* best = nullptr;
  int bestWords = 0;
  for (const auto& c : tnb::cli::AllCommands()) {
    const QStringList words = QString::fromLatin1(c.name).split(' ');
    bool match = true;
    // "--data DIR" may stand before the command; commands read it from their own arguments.
    QStringList rest = args;
    int skip = 0;
    while (skip + 1 < rest.size() && rest[skip] == "--data") skip += 2;
    for (int i = 0; i < words.size(); ++i)
      if (skip + i >= rest.size() || rest[skip + i] != words[i]) match = false;
    if (match && words.size() > bestWords) {
      best = &c;
      bestWords = static_cast<int>(words.size());
    }
  }
  if (!best) {
    std::fprintf(stderr, "tnb: unknown command: %s\n", qPrintable(args.join(' ')));
    return 2;
  }
  // Hand the command its arguments with the command words removed (a leading --data kept).
  QStringList rest;
  int i = 0;
  while (i + 1 < args.size() && args[i] == "--data") {
    rest << args[i] << args[i + 1];
    i += 2;
  }
  rest << args.mid(i + bestWords);
  try {
    return best->run(rest);
  } catch (const tnb::cli::CliError& e) {
    std::fprintf(stderr, "tnb %s: %s\n", best->name, e.what());
    return 2;
  }
}
