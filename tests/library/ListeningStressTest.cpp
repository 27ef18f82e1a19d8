// Listening through library results with the real player on a private
// null sink, driven by the keys a user presses in random order: library
// PLAY, NEXT, PREVIOUS, PAUSE, STOP, a row chosen, the library closed and
// shown again, the main window's PLAY, with the event loop running between
// them. Stopping a sound runs the event loop while the old output winds
// down; nothing that runs then may find the player half torn down, and no
// log is marked heard that did not play to its end. Meant for the
// sanitizers: a crash or a read of a freed image fails it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <random>

#include "LibraryRecordings.h"
#include "app/WindowFixture.h"
#include "library/qt/LibraryListenBar.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "platform/sound/EventPump.h"
#include "platform/sound/NullSinkTest.h"
#include "platform/sound/QtSoundPlayer.h"

namespace mv::testing {
namespace {

class ListeningStress : public test::NullSinkTest {};

TEST_F(ListeningStress, RandomKeysWhileListeningNeverReenterThePlayer) {
  TestFolder folder("mv-listenstress");
  const fs::path card = folder.Path() / "card";
  fs::create_directories(card);
  for (int seed = 0; seed < 3; ++seed)
    WriteBytes(card / ("rec" + std::to_string(seed) + ".wav"), Varied(seed));
  // The library window's index and folder list go to the test's folder.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder.Path() / "data").string()));

  App();
  QtSoundPlayer player;
  FakeFileDialogs dialogs;
  FakeMessages messages;
  MainWindow form(UiServices{dialogs, messages, player});
  dialogs.QueueAnswer((card / "rec0.wav").string());
  form.OnOpen();
  ASSERT_GT(form.Session().LogCount(), 0);

  LibraryWindow& library = form.Library();
  {
    QSignalSpy finished(&library, &LibraryWindow::IndexingFinished);
    library.ChooseFolder = [&](QWidget*) { return QString::fromStdString(card.string()); };
    library.OnAddFolder();
    ASSERT_TRUE(finished.wait(60000));
  }
  QTableView* grid = library.Controls().Grid;
  ASSERT_GT(grid->model()->rowCount(), 8);
  const LibraryListenControls& keys = library.ListenBar().Controls();
  int heard = 0;
  QObject::connect(&library.ListenBar(), &LibraryListenBar::Heard,
                   [&](const LibraryHit&) { ++heard; });

  QElapsedTimer clock;
  clock.start();
  std::mt19937 random(33);
  constexpr int kSteps = 1500;
  for (int step = 0; step < kSteps; ++step) {
    switch (random() % 10) {
      case 0:
      case 1:
        library.ShowInFront();
        keys.PlayButton->click();
        break;
      case 2: keys.NextButton->click(); break;
      case 3: keys.PreviousButton->click(); break;
      case 4: keys.PauseButton->click(); break;
      case 5: keys.StopButton->click(); break;
      case 6:
        grid->selectRow(
            static_cast<int>(random() % static_cast<unsigned>(grid->model()->rowCount())));
        break;
      case 7: library.close(); break;
      case 8: form.Controls().PlayButton->click(); break;
      default: break;
    }
    test::PumpEvents(static_cast<int>(random() % 12));
  }
  library.close();
  player.Stop();
  // A log is 3 s of sound: no more can have been played to their end than
  // the run's time holds.
  EXPECT_LE(heard, clock.elapsed() / 3000 + 1);
}

}  // namespace
}  // namespace mv::testing
