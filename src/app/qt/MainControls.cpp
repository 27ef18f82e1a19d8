#include "app/qt/MainControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <iterator>

#include "app/qt/ClickLabel.h"
#include "platform/qt/TextGrid.h"
#include "timeline/TimelineColours.h"
#include "timeline/qt/TimelineStrip.h"

namespace mv {
namespace {

QCheckBox* Box(QWidget* parent, const char* caption, int x, int y, int h = 17) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setGeometry(x, y, 81, h);
  box->setChecked(true);
  return box;
}

QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int w, int h) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setGeometry(x, y, w, h);
  return button;
}

// The "SORT" label, the filter edit and its "ALL" box inside a group box.
void FilterGroup(QGroupBox* group, QLineEdit*& edit, QCheckBox*& all) {
  auto* sort = new QLabel(QStringLiteral("SORT"), group);
  sort->move(16, 18);
  edit = new QLineEdit(group);
  edit->setGeometry(16, 34, 129, 26);
  edit->setEnabled(false);
  all = new QCheckBox(QStringLiteral("ALL"), group);
  all->setGeometry(156, 38, 50, 17);
  all->setChecked(true);
}

// A square of the mode's bar colour just left of its box.
QLabel* Swatch(QCheckBox* box, uint32_t rgb) {
  auto* swatch = new QLabel(box->parentWidget());
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(rgb)));
  swatch->setPalette(palette);
  swatch->setGeometry(box->x() - 10, box->y() + (box->height() - 7) / 2, 7, 7);
  return swatch;
}

// The strip sits between the grid and the controls below it.
QRect TimelineGeometry(const QRect& grid) {
  return {grid.x(), grid.bottom() + 1 + kTimelineStripGap, grid.width(), kTimelineStripHeight};
}

QRect GridGeometry(int dw, int dh) {
  return {8, 48, 953 + dw, 425 - kTimelineStripHeight - kTimelineStripGap + dh};
}

}  // namespace

std::array<QCheckBox*, kModeFilterCount> MainControls::ModeBoxes() const {
  return {ModeAnalogueCheckBox, ModeP25CheckBox, ModeDStarCheckBox,
          ModeYaesuCheckBox,    ModeDCRCheckBox, ModeDPMRCheckBox,
          ModeAL47CheckBox,     ModeDMRCheckBox, ModeTetraCheckBox};
}

MainControls BuildMainControls(QWidget* form, const TableRows& logRows) {
  MainControls c;
  c.FileNameLabel = new ClickLabel(QStringLiteral("     "), form);
  c.FileNameLabel->move(8, 8);
  c.CountLabel = new ClickLabel(QStringLiteral("0 / 0 log(s)"), form);
  c.CountLabel->move(8, 24);
  c.LevelCautionLabel = new QLabel(QStringLiteral("dBm LEVEL IS APPROXIMATE"), form);
  c.LevelCautionLabel->move(264, 30);

  c.LogGrid = new TextGrid(logRows, 1, 0, form);
  c.LogGrid->setGeometry(GridGeometry(0, 0));
  // Shift+click and Shift+arrows take a run of logs, played, saved and
  // drawn on the timeline as one stretch; a click alone still takes one.
  c.LogGrid->SetRangeSelect(true);
  c.Timeline = new TimelineStrip(form);
  c.Timeline->setGeometry(TimelineGeometry(c.LogGrid->geometry()));

  c.ModeGroup = new QGroupBox(QStringLiteral("MODE"), form);
  c.ModeGroup->setGeometry(0, 480, 305, 161);
  QWidget* g1 = c.ModeGroup;
  // The top row sits below the group box's title, inside its frame.
  c.ModeAnalogueCheckBox = Box(g1, ModeFilterCaption(kModeBoxAnalog), 16, 20);
  c.ModeP25CheckBox = Box(g1, ModeFilterCaption(kModeBoxP25), 16, 39);
  c.ModeDStarCheckBox = Box(g1, ModeFilterCaption(kModeBoxDStar), 16, 64);
  c.ModeYaesuCheckBox = Box(g1, ModeFilterCaption(kModeBoxYaesu), 16, 88);
  c.ModeDCRCheckBox = Box(g1, ModeFilterCaption(kModeBoxDcrNxdn), 16, 112);
  c.ModeDCRCheckBox->resize(93, 17);  // its caption is the longest; nothing lies right of it
  c.ModeDPMRCheckBox = Box(g1, ModeFilterCaption(kModeBoxDpmr), 16, 136);
  c.ModeAL47CheckBox = Box(g1, ModeFilterCaption(kModeBoxAlinco), 103, 20);
  c.ModeTetraCheckBox = Box(g1, ModeFilterCaption(kModeBoxTetra), 103, 136);
  c.ModeAllONButton = Button(g1, "ALL ON", 216, 96, 81, 25);
  c.ModeAllOFFButton = Button(g1, "ALL OFF", 216, 127, 81, 25);
  // The DMR box lies on the window over the group box, between ALINCO and
  // TETRA.
  c.ModeDMRCheckBox = Box(form, ModeFilterCaption(kModeBoxDmr), 103, 567, 19);

  c.FreqGroup = new QGroupBox(QStringLiteral("FREQUENCY"), form);
  c.FreqGroup->setGeometry(320, 479, 217, 73);
  FilterGroup(c.FreqGroup, c.FreqEdit, c.FreqAllCheckBox);
  c.CodeGroup = new QGroupBox(QStringLiteral("VARIOUS"), form);
  c.CodeGroup->setGeometry(320, 559, 217, 82);
  FilterGroup(c.CodeGroup, c.CodeEdit, c.CodeAllCheckBox);

  c.OpenButton = Button(form, "OPEN FILE", 824, 488, 97, 41);
  c.TextWriteButton = Button(form, "EXPORT", 824, 535, 97, 41);
  c.ExitButton = Button(form, "CLOSE", 824, 582, 97, 41);

  c.RenameFileEdit = new QLineEdit(form);
  c.RenameFileEdit->setGeometry(536, 2, 308, 26);
  // Both buttons lie just below the name edit, so that the whole name can be
  // read and clicked.
  c.SaveAsButton = Button(form, "SAVE AS ..", 536, 28, 90, 18);
  c.RenameButton = Button(form, "RENAME", 632, 28, 73, 18);
  c.RenameButton->hide();  // shown when the window is created
  c.ProgressBar = new QProgressBar(form);
  c.ProgressBar->setGeometry(850, 5, 113, 12);
  c.ProgressBar->setTextVisible(false);
  c.ProgressBar->setRange(0, 100);
  c.ProgressBar->setValue(0);
  c.PlayButton = Button(form, "PLAY", 850, 17, 113, 25);
  auto* volume = new QLabel(QStringLiteral("VOLUME"), form);
  volume->setObjectName(QStringLiteral("VolumeCaption"));
  c.VolumeSlider = new QSlider(Qt::Horizontal, form);
  c.VolumeSlider->setRange(0, 100);
  c.VolumeSlider->setValue(100);
  volume->setBuddy(c.VolumeSlider);
  c.SpeedBox = new QComboBox(form);
  c.SpeedBox->addItems({QStringLiteral("1x"), QStringLiteral("1.5x"), QStringLiteral("2x")});
  c.TimeLabel = new QLabel(form);
  c.SaveAudioButton = new QPushButton(QStringLiteral("SAVE AUDIO"), form);
  c.LabelsButton = new QPushButton(QStringLiteral("LABELS"), form);
  c.StatusLabel = new QLabel(form);
  c.StatusLabel->setWordWrap(true);
  c.StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c.StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  c.LibraryPlayingLabel = new QLabel(form);
  c.LibraryPlayingLabel->setWordWrap(true);
  c.LibraryPlayingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c.LibraryPlayingLabel->hide();
  c.LibraryStopButton = new QPushButton(QStringLiteral("STOP"), form);
  c.LibraryStopButton->setToolTip(QStringLiteral("Stops the library's listening (Esc)"));
  c.LibraryStopButton->hide();
  const auto boxes = c.ModeBoxes();
  for (size_t i = 0; i < boxes.size(); ++i)
    c.ModeSwatches[i] = Swatch(boxes[i], kModeBoxColours[i]);
  c.ModeDMRCheckBox->raise();
  c.ModeSwatches[kModeBoxDmr]->raise();

  // Tab goes through the top band left to right, the grid, the filters and
  // the file buttons.
  QWidget* const order[] = {
      c.FileNameLabel,    c.CountLabel,        c.RenameFileEdit,    c.SaveAsButton,
      c.RenameButton,     c.PlayButton,        c.LogGrid,           c.ModeAnalogueCheckBox,
      c.ModeP25CheckBox,  c.ModeDStarCheckBox, c.ModeYaesuCheckBox, c.ModeDCRCheckBox,
      c.ModeDPMRCheckBox, c.ModeAL47CheckBox,  c.ModeDMRCheckBox,   c.ModeTetraCheckBox,
      c.ModeAllONButton,  c.ModeAllOFFButton,  c.FreqEdit,          c.FreqAllCheckBox,
      c.CodeEdit,         c.CodeAllCheckBox,   c.VolumeSlider,      c.SpeedBox,
      c.SaveAudioButton,  c.LabelsButton,      c.OpenButton,        c.TextWriteButton,
      c.ExitButton};
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  LayoutMainControls(c, kMainClientWidth, kMainClientHeight);
  return c;
}

void LayoutMainControls(const MainControls& c, int width, int height) {
  width = std::max(width, kMainMinClientWidth);
  height = std::max(height, kMainMinClientHeight);
  // Top band, 0..48: the labels keep to the left edge; the name edit, its
  // buttons and PLAY to the right edge.
  const int right = width - kMainClientWidth;
  c.RenameFileEdit->move(536 + right, 2);
  c.SaveAsButton->move(536 + right, 28);
  c.RenameButton->move(632 + right, 28);
  c.ProgressBar->move(850 + right, 5);
  c.PlayButton->move(850 + right, 17);

  // Bottom band, from `band` to the bottom edge: the filters keep to the
  // left edge, the file buttons to the right edge.
  const int band = height - (kMainClientHeight - 479);
  c.ModeGroup->move(0, band + 1);
  c.ModeDMRCheckBox->move(103, band + 88);
  QLabel* dmrSwatch = c.ModeSwatches[kModeBoxDmr];
  dmrSwatch->move(c.ModeDMRCheckBox->x() - 10,
                  c.ModeDMRCheckBox->y() + (c.ModeDMRCheckBox->height() - 7) / 2);
  c.FreqGroup->move(320, band);
  c.CodeGroup->move(320, band + 80);
  c.OpenButton->move(824 + right, band + 9);
  c.TextWriteButton->move(824 + right, band + 56);
  c.ExitButton->move(824 + right, band + 103);
  // Between the VARIOUS box and the file buttons.
  const int gap = 545;
  const int gapWidth = 824 + right - 8 - gap;
  if (auto* caption = c.VolumeSlider->parentWidget()->findChild<QLabel*>(
          QStringLiteral("VolumeCaption"), Qt::FindDirectChildrenOnly))
    caption->setGeometry(gap, band + 10, 52, 20);
  // Left of LIBRARY, which stands left of OPEN FILE.
  c.VolumeSlider->setGeometry(gap + 52, band + 10, 105, 20);
  c.SpeedBox->setGeometry(gap, band + 34, 60, 24);
  c.SaveAudioButton->setGeometry(gap + 65, band + 34, 95, 24);
  c.LabelsButton->setGeometry(gap, band + 62, 95, 24);
  c.TimeLabel->setGeometry(gap + 100, band + 65, gapWidth - 100, 18);
  // READ WHOLE (the main window's) stands at band + 90, above the status.
  c.StatusLabel->setGeometry(gap, band + 112, gapWidth, 48);
  c.LibraryStopButton->setGeometry(gap, band + 112, 60, 24);
  c.LibraryPlayingLabel->setGeometry(gap + 66, band + 112, gapWidth - 66, 48);

  // The grid takes the rest, 10 pixels from the right edge, above the
  // timeline strip, which keeps its height 6 pixels above the bottom band.
  c.LogGrid->setGeometry(GridGeometry(width - kMainClientWidth, band - 479));
  c.Timeline->setGeometry(TimelineGeometry(c.LogGrid->geometry()));
}

}  // namespace mv
