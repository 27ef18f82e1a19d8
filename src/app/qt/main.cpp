// The desktop program: the main window and the hidden record window.
//   moltravesco [RECORDING.wav]
// opens the recording given at start.
#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "MoltravescoVersion.h"
#include "app/qt/MainWindow.h"
#include "app/qt/WindowMemory.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtMessages.h"
#include "platform/sound/QtSoundPlayer.h"
#include "sys/UserLocale.h"
#include "sys/WritesInProgress.h"

namespace {

constexpr const char* kUsage =
    "usage: moltravesco [RECORDING.wav]\n"
    "\n"
    "Shows the logs and records of a receiver recording; opens RECORDING.wav\n"
    "when given, else starts empty (OPEN FILE opens one).\n"
    "\n"
    "  --help     this text\n"
    "  --version  the program's version\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window exists, so they work without a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("moltravesco " MOLTRAVESCO_VERSION "\n", stdout);
      return 0;
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("moltravesco"));
  QApplication::setOrganizationName(QStringLiteral("moltravesco"));
  mv::ApplyUserLocale();  // after QApplication, which sets the locale too
  // Ctrl-C or a logout in the middle of EXPORT or SAVE AS undoes the write
  // instead of leaving a temporary file beside the target.
  mv::WritesInProgress::InstallSignalHandlers();

  mv::QtFileDialogs dialogs;
  mv::QtMessages messages;
  mv::QtSoundPlayer player;
  mv::MainWindow form(mv::UiServices{dialogs, messages, player});
  QSettings settings;
  mv::WindowMemory memory(form, settings);
  memory.RestoreBeforeShow();
  form.show();
  memory.RestoreAfterShow();
  const QStringList args = QApplication::arguments();
  // Made absolute once: every name proposed later is built beside it,
  // whatever folder the program's own may become.
  if (args.size() > 1) form.OpenFile(QFileInfo(args.at(1)).absoluteFilePath());
  return app.exec();
}
