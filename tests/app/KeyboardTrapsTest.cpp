// Keys that kept the keyboard: the grid's focus not shown, the long way
// back to the grid from a filter box.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "app/qt/RecordWindow.h"
#include "library/qt/LibraryWindow.h"
#include "platform/qt/TextGrid.h"

using namespace mv;
using namespace mv::testing;

namespace {

// Focus checks below need an active window, since QApplication::focusWidget() reports focus only
// inside the active window.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Sends the key to whichever widget has focus now, so each key follows the focus moves of the keys
// before it.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

}  // namespace

TEST(KeyboardTraps, TheGridShowsItHasTheKeyboard) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  ShowActive(*f.form);
  TextGrid& grid = *f.C().LogGrid;
  grid.setFocus();
  // Lets the focus change be handled before the frame is checked.
  QApplication::processEvents();
  EXPECT_TRUE(grid.FocusFrameShown());
  // The frame lets clicks through to the grid's rows.
  EXPECT_EQ(f.form->childAt(grid.mapTo(f.form.get(), grid.rect().center())), grid.viewport());
  // Tab moves focus away from the grid, and the frame must go with it.
  Key(Qt::Key_Tab);
  EXPECT_FALSE(grid.FocusFrameShown());
}

TEST(KeyboardTraps, OneKeyBackToTheGrid) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(3)));
  ShowActive(*f.form);
  const MainControls& c = f.C();
  const struct {
    QWidget* from;
    int key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {
      {c.FreqEdit, Qt::Key_Escape, Qt::NoModifier},
      {c.CodeEdit, Qt::Key_Escape, Qt::NoModifier},
      {c.FreqAllCheckBox, Qt::Key_Escape, Qt::NoModifier},
      {c.FreqEdit, Qt::Key_G, Qt::ControlModifier},
      {c.OpenButton, Qt::Key_G, Qt::ControlModifier},
      {c.ModeTetraCheckBox, Qt::Key_G, Qt::ControlModifier},
  };
  c.FreqAllCheckBox->setChecked(false);
  c.CodeAllCheckBox->setChecked(false);
  // From each edit, the filter box or any control, Esc or Ctrl+G must land focus on the log grid
  // in one key.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.from->metaObject()->className());
    k.from->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), k.from);
    Key(k.key, k.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), c.LogGrid);
  }
  // Esc elsewhere only stops the sound, as before.
  c.OpenButton->setFocus();
  Key(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), c.OpenButton);
  // The edit's tooltip names the shortcut in the platform's own key text.
  EXPECT_TRUE(c.FreqEdit->toolTip().contains(
      f.form->Keys().Grid->key().toString(QKeySequence::NativeText)));
}

// Every table of the program lets Tab go on to the next control.
TEST(KeyboardTraps, TabLeavesEveryTable) {
  WindowFixture f;
  QTemporaryDir data;
  LibraryWindow library(data.path());
  const std::vector<QWidget*> windows = {f.form.get(), static_cast<QWidget*>(&f.form->Records()),
                                         static_cast<QWidget*>(&library)};
  // With tabKeyNavigation off, Tab leaves a table for the next control instead of walking its
  // cells.
  for (QWidget* window : windows)
    for (QAbstractItemView* table : window->findChildren<QAbstractItemView*>())
      EXPECT_FALSE(table->tabKeyNavigation())
          << window->metaObject()->className() << " " << table->metaObject()->className();
}
