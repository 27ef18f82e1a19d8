#include "app/qt/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include "app/qt/ClickLabel.h"
#include "app/qt/MainTimeline.h"
#include "app/qt/RecordWindow.h"
#include "library/qt/LibraryLocation.h"
#include "library/qt/LibraryWindow.h"
#include "output/PartWav.h"
#include "output/qt/Playback.h"
#include "platform/qt/DroppedFile.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/FilterText.h"
#include "platform/qt/MessageBoxes.h"
#include "platform/qt/TextGrid.h"
#include "platform/sound/SoundPlayer.h"
#include "session/OpenRecordingFile.h"
#include "sys/RecordingInput.h"
#include "view/LogGridText.h"
#include "view/qt/FilterControls.h"

namespace mv {

// What the open action shows while it runs: the labels are brought up to
// date first, so a message box never stands over the previous file's name,
// and the wait cursor gives way to the arrow while a message is read.
class MainWindow::OpenUi : public SessionUi {
 public:
  OpenUi(MainWindow& form, BusyCursor& busy) : form_(form), busy_(busy) {}
  void ShowMessage(const std::string& text) override {
    busy_.Pause();
    form_.ShowSessionTexts();
    form_.services_.messages.ShowMessage(&form_, QString::fromLatin1(text));
  }
  void ShowExplainedMessage(const std::string& text, const std::string& informative) override {
    busy_.Pause();
    form_.ShowSessionTexts();
    form_.services_.messages.ShowExplained(&form_, QString::fromLatin1(text),
                                           QString::fromLatin1(informative));
  }
  void ShowError(const std::string& text) override {
    busy_.Pause();
    form_.ShowSessionTexts();
    form_.services_.messages.ShowError(&form_, QString::fromLatin1(text));
  }
  void StillWorking() override { busy_.Poll(); }

 private:
  MainWindow& form_;
  BusyCursor& busy_;
};

namespace {

QFont MainFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Meiryo"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setPixelSize(12);
  return font;
}

QString Decoded(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

MainWindow::MainWindow(UiServices services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setFont(MainFont());
  setAcceptDrops(true);
  setMinimumSize(kMainMinClientWidth, kMainMinClientHeight);
  resize(kMainClientWidth, kMainClientHeight);
  c_ = BuildMainControls(this, session_.LogRows());
  keys_ = BuildMainShortcuts(this, c_);
  filters_ = new FilterControls(
      {c_.ModeBoxes(), c_.FreqEdit, c_.FreqAllCheckBox, c_.CodeEdit, c_.CodeAllCheckBox}, this);
  // FormCreate.
  setWindowTitle(QStringLiteral("QUORVEL MOLTRAVESCO"));
  c_.RenameFileEdit->show();
  c_.RenameButton->show();
  playback_ = new Playback(*c_.PlayButton, *c_.ProgressBar, services_.player, this);
  ApplyLogGridSizes();
  // A window of its own, but the main window's: no taskbar entry, and it
  // goes when the main window goes.
  recordWindow_ = new RecordWindow(session_, services_, textDialog_, this);
  session_.KeepSampleEnvelope(true);
  timeline_ = new MainTimeline(
      session_, *c_.LogGrid, *c_.Timeline, services_.player, [this] { PlayStart(); }, this);
  // Beside OPEN FILE, in the space left of it; it follows that button.
  libraryButton_ = new QPushButton(QStringLiteral("LIBRARY"), this);
  libraryButton_->setGeometry(c_.OpenButton->x() - 112, c_.OpenButton->y(), 97, 41);
  WireControls();
  UpdateActions();
  c_.LogGrid->setFocus();  // the keys of the list work from the start
}

MainWindow::~MainWindow() {
  // FormDestroy: the player may be reading either image.
  services_.player.Stop();
  delete timeline_;  // it watches the grid
  timeline_ = nullptr;
  // The grids show rows the session owns; they go before the session does,
  // and tell this half-destroyed window nothing on the way.
  disconnect(c_.LogGrid, nullptr, this, nullptr);
  delete recordWindow_;
  recordWindow_ = nullptr;
  delete c_.LogGrid;
  c_.LogGrid = nullptr;
}

void MainWindow::WireControls() {
  connect(c_.OpenButton, &QPushButton::clicked, this, &MainWindow::OnOpen);
  connect(c_.ExitButton, &QPushButton::clicked, this, &MainWindow::OnClose);
  connect(c_.TextWriteButton, &QPushButton::clicked, this, &MainWindow::OnExport);
  connect(c_.SaveAsButton, &QPushButton::clicked, this, &MainWindow::OnSaveAs);
  connect(c_.RenameButton, &QPushButton::clicked, this, &MainWindow::OnRename);
  connect(c_.RenameFileEdit, &QLineEdit::returnPressed, c_.RenameButton, &QPushButton::click);
  connect(c_.RenameFileEdit, &QLineEdit::textChanged, this, &MainWindow::UpdateActions);
  connect(c_.PlayButton, &QPushButton::clicked, this, &MainWindow::OnPlayStop);
  connect(c_.CountLabel, &ClickLabel::Clicked, this, &MainWindow::OnShowRecords);
  connect(c_.FileNameLabel, &ClickLabel::Clicked, this, &MainWindow::OnPlayWholeRecording);
  connect(c_.LogGrid, &TextGrid::DoubleClicked, this, &MainWindow::OnLogActivated);
  connect(c_.LogGrid, &TextGrid::KeyActivated, this, &MainWindow::OnLogGridKey);
  connect(c_.LogGrid, &TextGrid::SelectionChanged, this, &MainWindow::UpdateActions);
  connect(c_.ModeAllONButton, &QPushButton::clicked, this, &MainWindow::OnAllModesOn);
  connect(c_.ModeAllOFFButton, &QPushButton::clicked, this, &MainWindow::OnAllModesOff);
  connect(filters_, &FilterControls::Changed, this, &MainWindow::RefreshShownLogs);
  connect(playback_, &Playback::StateChanged, this, &MainWindow::UpdateActions);
  // The record window hands its drops over once the drop has ended, as this
  // window's own drops are handled.
  connect(recordWindow_, &RecordWindow::RecordingDropped, this, &MainWindow::OpenFile,
          Qt::QueuedConnection);

  // Keys act through their buttons, so that a disabled button's key does
  // nothing either.
  connect(keys_.Open, &QShortcut::activated, c_.OpenButton, &QPushButton::click);
  connect(keys_.Export, &QShortcut::activated, c_.TextWriteButton, &QPushButton::click);
  connect(keys_.SaveAs, &QShortcut::activated, c_.SaveAsButton, &QPushButton::click);
  connect(keys_.EditName, &QShortcut::activated, this, &MainWindow::OnEditNameKey);
  connect(keys_.FindFreq, &QShortcut::activated, this, &MainWindow::OnFindFreqKey);
  connect(keys_.Records, &QShortcut::activated, this, &MainWindow::OnShowRecords);
  connect(keys_.Quit, &QShortcut::activated, this, &MainWindow::OnClose);
  connect(keys_.CloseWindow, &QShortcut::activated, this, &MainWindow::OnClose);
  connect(keys_.Stop, &QShortcut::activated, this, &MainWindow::StopAllSound);
  connect(libraryButton_, &QPushButton::clicked, this, &MainWindow::OnShowLibrary);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this,
          &MainWindow::OnShowLibrary);
}

DialogFolders MainWindow::Folders() const {
  return {openDirectory_, textDialog_.Directory, copyDialog_.Directory};
}

void MainWindow::SetFolders(const DialogFolders& folders) {
  openDirectory_ = folders.open;
  textDialog_.Directory = folders.text;
  copyDialog_.Directory = folders.copy;
}

void MainWindow::OnOpen() {
  FileDialogService::Options options;
  options.filter = RecordingDialogFilter();
  options.defaultExtension = QStringLiteral(".wav");
  options.initialDirectory = openDirectory_;
  const std::optional<QString> chosen = services_.dialogs.OpenFile(this, options);
  if (!chosen) return;
  OpenFile(*chosen);
}

bool MainWindow::OpenFile(const QString& chosen) {
  return OpenFilePath(QFile::encodeName(chosen).toStdString());
}

bool MainWindow::OpenFilePath(const std::string& path) {
  openDirectory_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath();
  BusyCursor busy(busyDelayMs_);

  // The whole file is read before the session is touched: a file that
  // cannot be read leaves the open recording whole.
  OpenUi ui(*this, busy);
  OpenOptions options;
  options.KeepWholeFile = true;
  options.RegularFilesOnly = true;
  options.BeforeScan = [this] {
    StopAllSound();  // a sound may read the old buffer
    BeginGridUpdates();
  };
  RecordingInput input(ContainerHeaderComplete);
  const OpenResult opened = OpenRecordingFile(path, input, session_, ui, options);
  if (opened.Outcome == OpenOutcome::Unreadable) {
    busy.Pause();
    services_.messages.ShowError(this, QString::fromLocal8Bit(opened.Error));
    return false;
  }
  recordingOpen_ = opened.Outcome != OpenOutcome::Refused;
  ApplyLogGridSizes();
  EndGridUpdates();
  ShowSessionTexts();
  timeline_->RecordingOpened();
  UpdateActions();
  c_.LogGrid->setFocus();  // the new logs are what the user turns to
  // Read without a fault, yet nothing in it: said once the open is over, so
  // that an empty grid is not taken for a recording of silence.
  if (opened.Outcome == OpenOutcome::Completed && session_.RawCount() == 0) {
    busy.Pause();
    services_.messages.ShowMessage(
        this, QStringLiteral("No records: this file does not seem to come from the receiver"));
  }
  return true;
}

LibraryWindow& MainWindow::Library() {
  if (!library_) {
    library_ = std::make_unique<LibraryWindow>(LibraryDataFolder());
    library_->SetPlayer(&services_.player);
    library_->OpenRecord = [this](const std::string& path, int recordIndex) {
      if (!OpenFilePath(path)) return;
      OnShowRecords();
      recordWindow_->RecordGrid->SetSelection(recordIndex + 1, recordIndex + 1);
    };
    library_->OpenLog = [this](const std::string& path, int position) {
      if (!OpenFilePath(path)) return;
      if (ShowLog(position)) PlayStart();
      raise();
      activateWindow();
    };
  }
  return *library_;
}

void MainWindow::OnShowLibrary() { Library().ShowInFront(); }

bool MainWindow::ShowLog(int logIndex) {
  const auto row = [&] { return session_.RowOfLog(logIndex); };
  if (row() == 0 && logIndex >= 0 && logIndex < session_.LogCount()) {
    OnAllModesOn();
    c_.FreqAllCheckBox->setChecked(true);
    c_.CodeAllCheckBox->setChecked(true);
  }
  const int r = row();
  if (r == 0) return false;
  c_.LogGrid->SetSelection(r, r);
  return true;
}

void MainWindow::OnClose() { close(); }

void MainWindow::OnShowRecords() {
  recordWindow_->show();
  recordWindow_->raise();
  recordWindow_->activateWindow();
}

void MainWindow::OnPlayWholeRecording() {
  // Through the play state like a log, so that STOP and the progress bar
  // serve the whole recording too.
  recordWindow_->StopSound();
  services_.player.Stop();
  playback_->Start(session_.WavStream().data(), session_.WavStream().size(),
                   session_.WholeRecordingBytes());
}

void MainWindow::OnPlayStop() {
  if (playback_->Tag() != 0)
    PlayStop();
  else
    PlayStart();
}

void MainWindow::OnLogActivated() { PlayStart(); }

void MainWindow::OnLogGridKey(int key) {
  // Space plays and stops as PLAY does; Enter plays the selected log anew.
  if (key == Qt::Key_Space)
    c_.PlayButton->click();
  else if (SelectedLog() >= 0)
    PlayStart();
}

void MainWindow::PlayStart() {
  if (session_.LogCount() == 0) return;
  services_.player.Stop();  // before the image it may be reading is rebuilt
  const std::optional<int64_t> n =
      session_.LogSegment(c_.LogGrid->SelectionTop(), c_.LogGrid->SelectionBottom());
  if (!n) return;
  playback_->Start(session_.PartWavStream().data(), session_.PartWavStream().size(), *n);
}

void MainWindow::PlayStop() { playback_->PlayStop(); }

void MainWindow::StopAllSound() {
  playback_->PlayStop();
  recordWindow_->StopSound();
}

void MainWindow::OnExport() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  SaveLinesAsCsv(s, textDialog_, session_.FileName(), [this] { return session_.LogCsvLines(); });
}

void MainWindow::OnSaveAs() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  SaveRecordingAs(s, copyDialog_, session_.FileName(), c_.RenameFileEdit->text());
}

void MainWindow::OnRename() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  RenameRecording(s, session_.FileName(), c_.RenameFileEdit->text());
}

void MainWindow::OnAllModesOn() {
  for (QCheckBox* box : c_.ModeBoxes()) box->setChecked(true);
}

void MainWindow::OnAllModesOff() {
  for (QCheckBox* box : c_.ModeBoxes()) box->setChecked(false);
}

void MainWindow::OnEditNameKey() {
  c_.RenameFileEdit->setFocus(Qt::ShortcutFocusReason);
  c_.RenameFileEdit->selectAll();
}

void MainWindow::OnFindFreqKey() {
  c_.FreqAllCheckBox->setChecked(false);
  c_.FreqEdit->setFocus(Qt::ShortcutFocusReason);
  c_.FreqEdit->selectAll();
}

void MainWindow::RefreshShownLogs() {
  const int selected = SelectedLog();
  ReadFilterControls();
  c_.LogGrid->BeginUpdate();
  session_.RefreshShownLogs();
  ApplyLogGridSizes();
  c_.LogGrid->EndUpdate();
  SelectLog(selected);
  c_.CountLabel->setText(QString::fromLatin1(session_.CountText()));
  c_.CountLabel->adjustSize();
  if (timeline_) timeline_->LogsShown();
  UpdateActions();
}

int MainWindow::SelectedLog() const { return session_.LogAtRow(c_.LogGrid->SelectionTop()); }

void MainWindow::SelectLog(int log) {
  // The refresh keeps the row number; the user means the log. A log the
  // filter hides gives way to the first shown row.
  if (session_.ShownLogCount() == 0) return;
  const int row = std::max(session_.RowOfLog(log), 1);
  c_.LogGrid->SetSelection(row, row);
}

void MainWindow::UpdateActions() {
  if (!recordWindow_) return;
  c_.TextWriteButton->setEnabled(recordingOpen_);
  c_.SaveAsButton->setEnabled(recordingOpen_);
  // No name, nothing to rename to: a file without a dated record, or an
  // edit the user emptied.
  c_.RenameButton->setEnabled(recordingOpen_ && !c_.RenameFileEdit->text().isEmpty());
  // PLAY stops a sound whatever is selected; it starts one only from a row
  // that shows a log.
  c_.PlayButton->setEnabled(playback_->Tag() != 0 || SelectedLog() >= 0);
  recordWindow_->SetRecordingOpen(recordingOpen_);
}

void MainWindow::ApplyLogGridSizes() {
  TextGrid& grid = *c_.LogGrid;
  grid.SetDefaultRowHeight(static_cast<int>(grid.TextHeight(QString::fromLatin1(kRowHeightSample)) *
                                            kLogGridRowHeightFactor));
  for (int col = 0; col < kLogGridColCount; ++col)
    grid.FitColWidth(col, QString::fromLatin1(kLogGridWidthSamples[col]));
  // The caution sits over the LEVEL column, at the column's left edge in
  // the grid's own coordinates.
  c_.LevelCautionLabel->move(grid.CellRect(kLogColLevel, 0).left(), c_.LevelCautionLabel->y());
}

void MainWindow::ReadFilterControls() { session_.SetFilter(filters_->Read()); }

void MainWindow::ShowSessionTexts() {
  c_.FileNameLabel->setText(session_.FileName().empty() ? QStringLiteral("     ")
                                                        : Decoded(session_.FileName()));
  c_.FileNameLabel->adjustSize();
  c_.CountLabel->setText(QString::fromLatin1(session_.CountText()));
  c_.CountLabel->adjustSize();
  c_.RenameFileEdit->setText(Decoded(session_.SuggestedName()));
  recordWindow_->ShowSessionTexts();
}

void MainWindow::BeginGridUpdates() {
  c_.LogGrid->BeginUpdate();
  recordWindow_->RecordGrid->BeginUpdate();
}

void MainWindow::EndGridUpdates() {
  recordWindow_->RecordGrid->EndUpdate();
  c_.LogGrid->EndUpdate();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutMainControls(c_, width(), height());
  libraryButton_->move(c_.OpenButton->x() - 112, c_.OpenButton->y());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  emit Closing();
  StopAllSound();
  recordWindow_->close();
  // The library window is a window of this program, not one of its own:
  // left open, it would keep the program running after CLOSE.
  if (library_) library_->close();
  QWidget::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DroppedRecording(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // Opened once the drop has ended: the program that dragged the file is
  // not kept waiting on a message box.
  QTimer::singleShot(0, this, [this, chosen = *path] { OpenFile(chosen); });
}

}  // namespace mv
