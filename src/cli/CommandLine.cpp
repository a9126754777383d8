#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "cli/CliArgs.h"
#include "core/VectorRegisters.h"

namespace tnb::cli {
namespace {

// Qt warns on every start when the session names no runtime folder (root shells, CI); tnb's
// errors must stay one line, so that warning alone is dropped.
void QuietRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// How many leading words give the data folder: "--data DIR" (2) or "--data=DIR" (1), repeated.
int LeadingDataWords(const QStringList& args) {
  int i = 0;
  for (;;) {
    if (i + 1 < args.size() && args[i] == QLatin1String("--data")) {
      i += 2;
    } else if (i < args.size() && args[i].startsWith(QLatin1String("--data="))) {
      i += 1;
    } else {
      return i;
    }
  }
}

void PrintUsage(const std::vector<Command>& commands) {
  std::fprintf(stdout, "usage: tnb [--data DIR] <command> [options]   (tnb <command> --help for one command)\n\n");
  std::fprintf(stdout, "commands:\n");
  for (const auto& c : commands) std::fprintf(stdout, "  %s: %s\n      %s\n", c.name, c.summary, c.options);
}

void PrintCommandUsage(const Command& c) { std::fprintf(stdout, "usage: tnb %s %s\n%s\n", c.name, c.options, c.summary); }

// Output that did not reach its file or pipe (a full disk, /dev/full, a closed pipe) makes a run
// fail that would otherwise succeed, with one line on stderr.
int CheckedOutput(const char* who, int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int err = errno;
  std::fprintf(stderr, "%s: cannot write the output%s%s\n", who, err ? ": " : "", err ? std::strerror(err) : "");
  return status == 0 ? 1 : status;
}

bool AsksForHelp(const QStringList& args) {
  return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// Commands that draw need a GUI application (QPainter text on QImages); the others start
// faster without one.
std::unique_ptr<QCoreApplication> MakeApplication(const Command& c, int& argc, char** argv) {
  if (!c.drawsPictures) return std::make_unique<QCoreApplication>(argc, argv);
  // The offscreen platform keeps tnb usable without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  ClearUpperVectorRegisters();  // the platform set-up leaves them in use
  return app;
}

}  // namespace

int RunCommandLine(int argc, char** argv, const std::vector<Command>& commands) {
  // The words are taken before the application object sees them: Qt would take options such
  // as "--style" (a tnb option) for its own.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  qInstallMessageHandler(QuietRuntimeFolderWarning);
  // "--data DIR" may stand before the command; commands read it from their own arguments.
  const int dataWords = LeadingDataWords(args);
  if (args.size() == dataWords || args[dataWords] == "--help" || args[dataWords] == "-h") {
    PrintUsage(commands);
    return CheckedOutput("tnb", args.size() == dataWords ? 2 : 0);
  }
  // Longest command name that matches the leading words.
  const Command* best = nullptr;
  int bestWords = 0;
  for (const auto& c : commands) {
    const QStringList words = QString::fromLatin1(c.name).split(' ');
    bool match = true;
    for (int i = 0; i < words.size(); ++i)
      if (dataWords + i >= args.size() || args[dataWords + i] != words[i]) match = false;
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
  QStringList rest = args.mid(0, dataWords);
  rest << args.mid(dataWords + bestWords);
  const std::string who = std::string("tnb ") + best->name;
  if (AsksForHelp(rest)) {
    PrintCommandUsage(*best);
    return CheckedOutput(who.c_str(), 0);
  }
  int qtArgc = 1;
  const auto app = MakeApplication(*best, qtArgc, argv);
  try {
    return CheckedOutput(who.c_str(), best->run(rest));
  } catch (const CliError& e) {
    std::fprintf(stderr, "%s: %s\n", who.c_str(), e.what());
    return 2;
  }
}

}  // namespace tnb::cli
