// What a new user ran into with both windows: closing, the name edit under
// its buttons, the record list's font, clipped texts, the whole recording
// that could not be stopped and a selection left on a blank row.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include "WindowFixture.h"
#include "app/qt/ClickLabel.h"
#include "app/qt/RecordWindow.h"
#include "output/PartWav.h"
#include "output/qt/Playback.h"
#include "platform/qt/TextGrid.h"
#include "platform/qt/TextGridModel.h"
#include "recgen/DemoRecording.h"
#include "recgen/RecordBytes.h"
#include "support/ForeignWavs.h"
#include "support/QtTexts.h"

using namespace mv;
using namespace mv::testing;

namespace {

void ShowBoth(WindowFixture& f) {
  f.form->show();
  f.C().CountLabel->Clicked();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form->Records()));
}

// The space a button's style leaves for its caption.
int CaptionRoom(QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
  return button->style()
      ->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option,
                       button)
      .width();
}

}  // namespace

TEST(Faults, CloseEndsTheProgramWithTheRecordWindowOpen) {
  WindowFixture f;
  ShowBoth(f);
  RecordWindow& raw = f.form->Records();
  // The record window belongs to the main window: no taskbar entry of its
  // own, and the window system knows whose it is.
  EXPECT_TRUE(raw.isWindow());
  EXPECT_EQ(raw.parentWidget(), f.form.get());
  ASSERT_NE(raw.windowHandle(), nullptr);
  EXPECT_EQ(raw.windowHandle()->transientParent(), f.form->windowHandle());

  QTest::mouseClick(f.C().ExitButton, Qt::LeftButton);
  EXPECT_FALSE(f.form->isVisible());
  EXPECT_FALSE(raw.isVisible());
  // No window is left to keep the program running.
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
}

TEST(Faults, TheWholeSuggestedNameCanBeSeenAndClicked) {
  WindowFixture f;
  const QString rec = f.Write("REC0001_x.wav", ModesRecording(2));
  f.Open(rec);
  f.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form.get()));
  const MainControls& c = f.C();
  const QRect edit = c.RenameFileEdit->geometry();
  QWidget* const band[] = {c.SaveAsButton, c.RenameButton, c.PlayButton, c.ProgressBar};
  for (QWidget* w : band) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_FALSE(w->geometry().intersects(edit));
    EXPECT_LT(w->geometry().bottom(), c.LogGrid->y());  // still in the top band
    for (QWidget* other : band) {
      if (other == w) continue;
      EXPECT_FALSE(w->geometry().intersects(other->geometry()));
    }
  }
  EXPECT_LE(c.RenameFileEdit->fontMetrics().horizontalAdvance(c.RenameFileEdit->text()),
            c.RenameFileEdit->width() - 8);

  // Every point along the middle of the name is the edit's; a click there
  // places the cursor and renames nothing.
  for (int x = edit.left() + 4; x < edit.right() - 4; x += 8) {
    const QPoint at(x, edit.center().y());
    ASSERT_EQ(f.form->childAt(at), c.RenameFileEdit) << x;
  }
  QWidget* hit = f.form->childAt(edit.center());
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(f.form.get(), edit.center()));
  EXPECT_TRUE(QFile::exists(rec));
  EXPECT_TRUE(f.messages.All().empty());
}

TEST(Faults, RecordListUsesAFontWhosePointIsNoComma) {
  WindowFixture f;
  const TextGrid& grid = *f.form->Records().RecordGrid;
  const QFontInfo shown(grid.font());
  EXPECT_EQ(shown.family(), "DejaVu Sans Mono");
  EXPECT_TRUE(shown.fixedPitch());
  // A Japanese gothic stands behind it for the glyphs it lacks.
  const QStringList families = grid.font().families();
  ASSERT_FALSE(families.isEmpty());
  EXPECT_EQ(families.front(), "DejaVu Sans Mono");
  EXPECT_GT(families.indexOf("IPAGothic"), 0);
}

TEST(Faults, TitlesAndCaptionsFitAndClippedCellsShowTheirText) {
  WindowFixture f;
  DemoOptions demo;  // long TETRA and beacon texts among the records
  demo.Minutes = 1;
  f.Open(f.Write("demo.wav", BuildDemoRecording(demo)));
  RecordWindow& raw = f.form->Records();
  for (TextGrid* grid : {f.C().LogGrid, raw.RecordGrid})
    for (int col = 0; col < grid->ColCount(); ++col)
      EXPECT_GE(grid->ColWidth(col), grid->horizontalHeader()->sectionSizeHint(col))
          << grid->Text(col, 0).toStdString();

  for (QWidget* window : {static_cast<QWidget*>(f.form.get()), static_cast<QWidget*>(&raw)})
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;  // the grids' corner buttons have no caption
      EXPECT_GE(CaptionRoom(button), button->fontMetrics().horizontalAdvance(button->text()))
          << button->text().toStdString();
    }

  // The MODE boxes lie inside their group box, below its title; the DMR box
  // sits on the window over it.
  const QGroupBox& group = *f.C().ModeGroup;
  for (QCheckBox* box : f.C().ModeBoxes()) {
    const QRect inGroup(group.mapFrom(box->parentWidget(), box->pos()), box->size());
    EXPECT_TRUE(group.contentsRect().contains(inGroup)) << box->text().toStdString();
  }

  // A clipped cell of the record list: its whole text as a tooltip; a cell
  // that fits shows none.
  raw.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&raw));
  TextGrid& grid = *raw.RecordGrid;
  const int margin = 8;
  QModelIndex fits, clipped;
  for (int row = 0; row < f.S().RawCount() && !(fits.isValid() && clipped.isValid()); ++row)
    for (int col = 1; col < grid.ColCount(); ++col) {
      const QModelIndex index = grid.Model()->index(row, col);
      const QString text = index.data().toString();
      if (text.isEmpty()) continue;
      const bool over = grid.fontMetrics().horizontalAdvance(text) + margin > grid.columnWidth(col);
      (over ? clipped : fits) = index;
    }
  ASSERT_TRUE(fits.isValid() && clipped.isValid());
  const auto hover = [&](const QModelIndex& index) {
    grid.SetSelection(index.row() + 1, index.row() + 1);  // scrolls the row into view
    grid.horizontalScrollBar()->setValue(grid.columnViewportPosition(index.column()) +
                                         grid.horizontalScrollBar()->value() - 200);
    const QPoint at = grid.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
  };
  hover(fits);
  EXPECT_FALSE(QToolTip::isVisible());
  hover(clipped);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), clipped.data().toString());
  QToolTip::hideText();
}

TEST(Faults, TheWholeRecordingPlaysAsAnyLogAndStops) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(2)));
  const MainControls& c = f.C();
  QTest::mouseClick(c.FileNameLabel, Qt::LeftButton);
  ASSERT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(f.player.LastAddress(), f.S().WavStream().data());
  EXPECT_EQ(c.PlayButton->text(), "STOP");
  EXPECT_TRUE(c.PlayButton->isEnabled());
  // The bar runs over the recording's length.
  const int64_t ms = PlayMilliseconds(static_cast<int64_t>(f.S().WavStream().size()) - 44);
  EXPECT_EQ(c.ProgressBar->maximum(), ProgressMaximum(ms));
  EXPECT_EQ(c.ProgressBar->value(), 1);
  EXPECT_EQ(f.form->Play().EndTimer.interval(), ms);

  QTest::mouseClick(c.PlayButton, Qt::LeftButton);
  EXPECT_FALSE(f.player.IsPlaying());
  EXPECT_EQ(c.PlayButton->text(), "PLAY");
  EXPECT_EQ(c.ProgressBar->value(), 0);
}

TEST(Faults, AFilterKeepsTheSelectionOnTheSameLogOrTheFirstShownRow) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(6)));  // NFM, D-STAR, DMR, TETRA, P25, AM
  const MainControls& c = f.C();
  TextGrid& grid = *c.LogGrid;
  const RecordingSession& cells = f.S();
  grid.SetSelection(3, 3);
  ASSERT_EQ(cells.LogAtRow(3), 2);  // the DMR log

  c.ModeAnalogueCheckBox->click();  // NFM and AM go: DMR moves up a row
  EXPECT_EQ(grid.SelectionTop(), 2);
  EXPECT_EQ(cells.LogAtRow(grid.SelectionTop()), 2);

  c.ModeDMRCheckBox->click();  // DMR goes: the first shown row
  EXPECT_EQ(grid.SelectionTop(), 1);
  ASSERT_TRUE(c.PlayButton->isEnabled());
  c.PlayButton->click();
  EXPECT_TRUE(f.player.IsPlaying());
  EXPECT_EQ(f.form->Play().Tag(), 1);
  const TLogInfo& dstar = f.S().LogInfo(1);
  EXPECT_EQ(f.player.LastImage().size(), static_cast<size_t>(44 + dstar.EndPos - dstar.StartPos));
  c.PlayButton->click();

  c.ModeAllOFFButton->click();  // no row shown: nothing PLAY could play
  EXPECT_FALSE(c.PlayButton->isEnabled());
  c.ModeAllONButton->click();
  EXPECT_TRUE(c.PlayButton->isEnabled());
}

TEST(Usability, ActionsThatCannotActAreDisabled) {
  WindowFixture f;
  const MainControls& c = f.C();
  RecordWindow& raw = f.form->Records();
  QWidget* const actions[] = {c.PlayButton,   c.TextWriteButton, c.SaveAsButton,
                              c.RenameButton, raw.SaveButton,    raw.PlaySelectionButton};
  for (QWidget* w : actions) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  f.Open(f.Write("a.wav", ModesRecording(2)));
  for (QWidget* w : actions) EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
  // A file that is no recording leaves nothing to act on.
  f.Open(f.Write("b.wav", {'n', 'o'}));
  for (QWidget* w : actions) EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
}

TEST(Usability, ClickableLabelsLookAndActLikeButtons) {
  WindowFixture f;
  f.Open(f.Write("a.wav", ModesRecording(1)));
  f.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form.get()));
  for (QLabel* label :
       {static_cast<QLabel*>(f.C().FileNameLabel), static_cast<QLabel*>(f.C().CountLabel)}) {
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(label->toolTip().isEmpty());
    EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus);
  }
  QTest::keyClick(f.C().CountLabel, Qt::Key_Return);
  EXPECT_TRUE(f.form->Records().isVisible());
  QTest::keyClick(f.C().FileNameLabel, Qt::Key_Space);
  EXPECT_EQ(f.player.LastAddress(), f.S().WavStream().data());
  EXPECT_EQ(f.C().PlayButton->text(), "STOP");
}

TEST(Usability, WindowsShrinkNoFurtherThanTheirControlsAllow) {
  WindowFixture f;
  const MainControls& c = f.C();
  f.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form.get()));
  f.form->resize(200, 100);
  QApplication::processEvents();
  EXPECT_EQ(f.form->size(), f.form->minimumSize());
  EXPECT_EQ(f.form->minimumSize(), QSize(kMainMinClientWidth, kMainMinClientHeight));
  EXPECT_EQ(c.LogGrid->height(), kMainMinGridHeight);
  const QRect client = f.form->rect();
  std::vector<QWidget*> placed;
  for (QWidget* w : f.form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && w->isVisible()) placed.push_back(w);
  for (QWidget* w : placed) {
    EXPECT_TRUE(client.contains(w->geometry())) << w->metaObject()->className();
    // Only the DMR box lies over another control (its group box).
    for (QWidget* other : placed) {
      if (other == w || other == c.ModeDMRCheckBox || w == c.ModeDMRCheckBox ||
          qobject_cast<QLabel*>(w) || qobject_cast<QLabel*>(other))
        continue;
      EXPECT_FALSE(w->geometry().intersects(other->geometry()))
          << w->metaObject()->className() << " " << other->metaObject()->className();
    }
  }

  RecordWindow& raw = f.form->Records();
  raw.show();
  raw.resize(100, 100);
  QApplication::processEvents();
  EXPECT_EQ(raw.size(), QSize(kRawMinClientWidth, kRawMinClientHeight));
  for (QWidget* w :
       {static_cast<QWidget*>(raw.SaveButton), static_cast<QWidget*>(raw.PlaySelectionButton)})
    EXPECT_TRUE(raw.rect().contains(w->geometry()));
}

TEST(Usability, NoWaitCursorIsLeftAfterAnOpen) {
  WindowFixture f;
  f.form->SetBusyCursorDelay(0);
  f.Open(f.Write("a.wav", ModesRecording(2)));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  f.Open(f.Write("b.wav", {'n', 'o'}));  // a message box on the way
  EXPECT_EQ(Q(f.messages.Texts()), QStringList{"Invalid file."});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A WAV that is not the receiver's opens as an empty recording: no name
// made of the zero date, RENAME off, SAVE AS offering the file's own name,
// and a word once the open is over instead of a silent empty grid.
TEST(Usability, AWavWithoutADatedRecordOffersNoNameToRenameTo) {
  WindowFixture f;
  const MainControls& c = f.C();
  const QString kNoRecords =
      QStringLiteral("No records: this file does not seem to come from the receiver");
  for (const mv::testing::ForeignWav& w : mv::testing::ForeignWavs()) {
    SCOPED_TRACE(w.name);
    f.messages.Clear();
    f.Open(f.Write(w.name, w.bytes));
    EXPECT_EQ(Q(f.messages.Texts()), w.hasRecords ? QStringList() : QStringList{kNoRecords});
    EXPECT_TRUE(Q(f.messages.Errors()).isEmpty());
    EXPECT_EQ(c.RenameFileEdit->text(), QString());
    EXPECT_FALSE(c.RenameButton->isEnabled());
    EXPECT_TRUE(c.SaveAsButton->isEnabled());
    EXPECT_TRUE(c.TextWriteButton->isEnabled());
    f.dialogs.QueueAnswer(std::nullopt);
    c.SaveAsButton->click();
    ASSERT_FALSE(f.dialogs.Calls().empty());
    EXPECT_EQ(Q(f.dialogs.Calls().back().request.initialFileName), QString::fromStdString(w.name));
  }
  // Enter in the empty edit renames nothing.
  c.RenameFileEdit->setFocus();
  QTest::keyClick(c.RenameFileEdit, Qt::Key_Return);
  EXPECT_TRUE(QFileInfo::exists(f.dir.filePath(QStringLiteral("undated_then_dated.wav"))));
  EXPECT_TRUE(Q(f.messages.Texts()).isEmpty());

  // A recording's name can be emptied by typing: RENAME follows the edit.
  f.Open(f.Write("a.wav", ModesRecording(1)));
  EXPECT_TRUE(f.messages.All().empty());
  EXPECT_TRUE(c.RenameButton->isEnabled());
  c.RenameFileEdit->selectAll();
  QTest::keyClick(c.RenameFileEdit, Qt::Key_Backspace);
  EXPECT_FALSE(c.RenameButton->isEnabled());
  QTest::keyClicks(c.RenameFileEdit, "b.wav");
  EXPECT_TRUE(c.RenameButton->isEnabled());
}

// "Over" alone said nothing of why; it now says where reading stopped, and
// the closing record stands there instead of at the end of the file.
TEST(Faults, OverSaysWhereReadingStopped) {
  WindowFixture f;
  const std::string d6 = HuzuiRecordBytes('6', "");
  RecordingBuilder b;
  b.SetSampleCount(int64_t{20001} * 41 + 100);
  EventFields busy;
  busy.Busy = 1;
  b.PlaceRecord(0, EventRecordBytes(busy));
  for (int i = 1; i < 20001; ++i) b.PlaceRecord(int64_t{i} * 41, d6);
  f.Open(f.Write("over.wav", b.Build()));
  ASSERT_EQ(Q(f.messages.Texts()), QStringList{QStringLiteral("Over")});
  EXPECT_TRUE(Q(f.messages.All().back().informative).contains(QStringLiteral("Reading stopped at")))
      << Q(f.messages.All().back().informative).toStdString();
  EXPECT_EQ(f.S().RawData(f.S().RawCount() - 1).Position, f.S().ReadStopPosition());
}
