#include "app/qt/RecordWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

#include "app/qt/RecordFinder.h"
#include "application/RecordingFileActions.h"
#include "application/WindowTexts.h"
#include "beacon/BeaconMap.h"
#include "output/PartWav.h"
#include "platform/Messages.h"
#include "platform/UiServices.h"
#include "platform/qt/DroppedFile.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "platform/sound/SoundPlayer.h"
#include "rawview/RawGridText.h"
#include "rawview/qt/BeaconPanel.h"
#include "session/RecordingSession.h"
#include "view/CellText.h"

namespace mv {
namespace {

QFont RecordListFont() {
  // A fixed-pitch font about 12 pixels high whose point and comma differ
  // clearly (frequencies and levels are full of both); the Japanese gothics
  // only supply the glyphs it lacks.
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("IPAGothic"),
                    QStringLiteral("MS Gothic"), QStringLiteral("Monospace")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  return font;
}

}  // namespace

RecordWindow::RecordWindow(RecordingSession& session, UiServices& services,
                           RecordingFileActions& files, QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(session),
      services_(services),
      files_(files),
      selection_(session, services.player, services.messages) {
  setWindowTitle(QString::fromUtf8(kRecordWindowTitle));
  setFont(RecordListFont());
  setAutoFillBackground(true);
  setAcceptDrops(true);
  setMinimumSize(kRawMinClientWidth, kRawMinClientHeight);
  resize(kRawClientWidth, kRawClientHeight);

  TopPanel = new QWidget(this);
  TopPanel->setGeometry(0, 0, kRawClientWidth, 49);
  // Empty until a recording is open: the labels' names said nothing.
  WavSizeLabel = new QLabel(TopPanel);
  WavSizeLabel->move(8, 16);
  WavSizeLabel->setToolTip(
      QStringLiteral("The file's length as its header declares it, in bytes, hexadecimal"));
  // Both buttons are as wide as their captions need in the list's font.
  SaveButton = new QPushButton(QStringLiteral("Save this information"), TopPanel);
  SaveButton->setGeometry(313, 17, 160, 26);
  RawCountLabel = new QLabel(TopPanel);
  RawCountLabel->move(479, 31);
  RawCountLabel->setToolTip(QStringLiteral("The number of records embedded in the recording"));
  PlaySelectionButton = new QPushButton(QStringLiteral("Play the selection"), TopPanel);
  PlaySelectionButton->setGeometry(624, 16, 138, 25);
  PlayStatusLabel = new QLabel(TopPanel);
  PlayStatusLabel->setGeometry(624, 1, 160, 15);
  // Between the size label (eight digits) and "Save this information".
  SavePositionsButton = new QPushButton(QStringLiteral("Save positions"), TopPanel);
  SavePositionsButton->setGeometry(180, 17, 127, 26);
  SavePositionsButton->setToolTip(
      QStringLiteral("Write the positions of the beacon messages as a map file (KML, GPX or "
                     "GeoJSON, by the name's extension)"));

  RecordGrid = new TextGrid(session_.RecordRows(), 1, 1, this);
  RecordGrid->SetRangeSelect(true);
  RecordGrid->setGeometry(0, 49, kRawClientWidth, kRawClientHeight - 49);

  finder_ = new RecordFinder(session_.RecordRows(), *RecordGrid, this);
  findKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  saveKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  escapeKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  RecordGrid->setToolTip(QStringLiteral("%1 finds a text in the list")
                             .arg(findKey_->key().toString(QKeySequence::NativeText)));
  SaveButton->setToolTip(QStringLiteral("Write the list as comma-separated text (%1)")
                             .arg(saveKey_->key().toString(QKeySequence::NativeText)));
  PlaySelectionButton->setToolTip(
      QStringLiteral("Play the audio from the first to the last selected record (Space in the "
                     "list); %1 stops it")
          .arg(escapeKey_->key().toString(QKeySequence::NativeText)));
  soundTimer_.setSingleShot(true);
  connect(&soundTimer_, &QTimer::timeout, this, [this] { selection_.Ended(); });

  WireControls();
  ApplyGridSizes();
  SetRecordingOpen(false);
}

void RecordWindow::WireControls() {
  connect(SaveButton, &QPushButton::clicked, this, &RecordWindow::OnSaveList);
  connect(PlaySelectionButton, &QPushButton::clicked, this, &RecordWindow::OnPlaySelection);
  connect(SavePositionsButton, &QPushButton::clicked, this, &RecordWindow::OnSavePositions);
  connect(RecordGrid, &TextGrid::DoubleClicked, this, &RecordWindow::OnRecordActivated);
  connect(RecordGrid, &TextGrid::KeyActivated, this, &RecordWindow::OnRecordGridKey);
  connect(saveKey_, &QShortcut::activated, SaveButton, &QPushButton::click);
  connect(escapeKey_, &QShortcut::activated, this, &RecordWindow::EscapePressed);
  connect(findKey_, &QShortcut::activated, finder_, &RecordFinder::Open);
  connect(finder_, &RecordFinder::VisibilityChanged, this, &RecordWindow::LayoutList);
}

void RecordWindow::ApplyGridSizes() {
  RecordGrid->SetDefaultRowHeight(RecordGrid->TextHeight(QString::fromLatin1(kRowHeightSample)) +
                                  4);
  for (int c = 0; c < kRawGridColumns; ++c)
    RecordGrid->FitColWidth(c, QString::fromLatin1(kRawGridWidthSamples[c]));
}

void RecordWindow::ShowSessionTexts() {
  // Before any file is chosen the session's texts are placeholders.
  const bool chosen = !session_.FileName().empty();
  WavSizeLabel->setText(chosen ? QString::fromLatin1(session_.WavSizeText()) : QString());
  WavSizeLabel->adjustSize();
  RawCountLabel->setText(chosen ? QString::fromLatin1(session_.RecordCountText()) : QString());
  RawCountLabel->adjustSize();
}

void RecordWindow::ShowRecordAt(int64_t position) {
  // The records are in file order but for a late beacon put after the
  // record it came before: the first at or after the position.
  for (int i = 0; i < session_.RawCount(); ++i)
    if (session_.RawData(i).Position >= position) {
      RecordGrid->SetSelection(i + 1, i + 1);
      return;
    }
}

void RecordWindow::RecordingOpened() {
  RecordGrid->SetSelection(1, 1);
  PlayStatusLabel->clear();
}

void RecordWindow::SetRecordingOpen(bool open) {
  SaveButton->setEnabled(open);
  PlaySelectionButton->setEnabled(open);
  SavePositionsButton->setEnabled(open);
}

void RecordWindow::OnSaveList() { files_.SaveRecords(HandleOf(this)); }

void RecordWindow::OnSavePositions() { files_.SaveBeaconMap(HandleOf(this)); }

void RecordWindow::OnPlaySelection() {
  soundTimer_.stop();
  const std::optional<SelectionSound::Started> started =
      selection_.Play(HandleOf(this), RecordGrid->SelectionTop(), RecordGrid->SelectionBottom());
  if (!started) return;
  if (started->Playing)
    soundTimer_.start(static_cast<int>(std::min<int64_t>(started->Milliseconds, INT32_MAX)));
  PlayStatusLabel->setText(QString::fromStdString(started->Text));
}

void RecordWindow::StopSound() {
  soundTimer_.stop();
  selection_.Stop();
}

void RecordWindow::EscapePressed() {
  if (selection_.Playing())
    StopSound();
  else
    close();
}

void RecordWindow::OnRecordActivated() {
  const std::optional<BeaconDetails> details = session_.BeaconAt(RecordGrid->SelectionTop());
  if (!details) return;
  if (!beaconPanel_) beaconPanel_ = new BeaconPanel(this, services_.messages);
  beaconPanel_->ShowDetails(*details);
  beaconPanel_->show();
  beaconPanel_->raise();
}

void RecordWindow::OnRecordGridKey(int key) {
  // Enter on a beacon record opens its panel, like a double click; on any
  // other row, and Space anywhere, plays the selection.
  if (key == Qt::Key_Return && session_.BeaconAt(RecordGrid->SelectionTop())) {
    OnRecordActivated();
    return;
  }
  PlaySelectionButton->click();
}

void RecordWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TopPanel->setGeometry(0, 0, width(), 49);
  LayoutList();
}

void RecordWindow::LayoutList() {
  // The find bar, when shown, takes the bottom of the list's room.
  const int bar = finder_->isVisible() ? RecordFinder::kHeight : 0;
  RecordGrid->setGeometry(0, 49, width(), std::max(0, height() - 49 - bar));
  finder_->setGeometry(0, height() - bar, width(), bar);
}

void RecordWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void RecordWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void RecordWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DroppedRecording(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  emit RecordingDropped(*path);
}

}  // namespace mv
