#pragma once
// The real main window with the real sound player, driven by mouse clicks as
// a user drives it: scripted file dialogs, recorded message boxes, and
// recordings written to a temporary folder. The application comes from the
// shared widgets test environment (mv_qttestapp).
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/qt/MainWindow.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "platform/qt/TextGridModel.h"
#include "platform/sound/QtSoundPlayer.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"

namespace mv::testing {

struct RealPlayerForm {
  QTemporaryDir dir;
  FakeFileDialogs dialogs;
  FakeMessages messages;
  QtSoundPlayer player;  // outlives the window, which stops it on the way out
  std::unique_ptr<MainWindow> form;

  RealPlayerForm() {
    form = std::make_unique<MainWindow>(UiServices{dialogs, messages, player});
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  QString Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const QString path = dir.filePath(QString::fromStdString(name));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
  }

  // The OPEN button, the dialog answering `path`.
  void Open(const QString& path) {
    dialogs.QueueAnswer(PathFromQt(path));
    Click(C().OpenButton);
  }

  // Centre of a data row (1 onward) of a grid, in its viewport.
  static QPoint RowPoint(const TextGrid& grid, int row) {
    return grid.visualRect(grid.Model()->index(row - 1, grid.FixedCols() + 1)).center();
  }
  // A click on a row; with `extend`, a Shift+click that selects a run.
  static void ClickRow(TextGrid& grid, int row, bool extend = false) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, extend ? Qt::ShiftModifier : Qt::NoModifier,
                      RowPoint(grid, row));
  }
  void SelectLogRow(int row) { ClickRow(*C().LogGrid, row); }
  void DoubleClickLogRow(int row) {
    SelectLogRow(row);
    QTest::mouseDClick(C().LogGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       RowPoint(*C().LogGrid, row));
  }
  bool Playing() const { return form->Controls().PlayButton->text() == "STOP"; }

  RecordingSession& S() { return form->Session(); }
  const MainControls& C() { return form->Controls(); }
};

}  // namespace mv::testing
