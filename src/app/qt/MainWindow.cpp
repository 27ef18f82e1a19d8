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
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <string>
#include <vector>

#include "app/qt/ClickLabel.h"
#include "app/qt/CutShortNotice.h"
#include "app/qt/MainNavigation.h"
#include "app/qt/MainPlayback.h"
#include "app/qt/MainTimeline.h"
#include "app/qt/MainToolTips.h"
#include "app/qt/OpenMessages.h"
#include "app/qt/RecordWindow.h"
#include "application/WindowTexts.h"
#include "library/LibraryRename.h"
#include "library/qt/LibraryExportActions.h"
#include "library/qt/LibraryListenBar.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLocation.h"
#include "library/qt/LibraryWindow.h"
#include "output/PartWav.h"
#include "output/qt/Playback.h"
#include "platform/Messages.h"
#include "platform/qt/DroppedFile.h"
#include "platform/qt/FilterText.h"
#include "platform/qt/QtBridge.h"
#include "platform/qt/TextGrid.h"
#include "platform/sound/SoundPlayer.h"
#include "session/FileSoundBytes.h"
#include "session/OpenRecordingFile.h"
#include "sys/RecordingInput.h"
#include "timeline/qt/TimelineStrip.h"
#include "view/LogGridText.h"
#include "view/qt/FilterControls.h"

namespace mv {
namespace {

QString Decoded(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QFont MainFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Meiryo"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
  font.setPixelSize(12);
  return font;
}

}  // namespace

MainWindow::MainWindow(UiServices services, QWidget* parent)
    : QWidget(parent), services_(services), files_(session_, services.dialogs, services.messages) {
  setFont(MainFont());
  setAcceptDrops(true);
  setMinimumSize(kMainMinClientWidth, kMainMinClientHeight);
  resize(kMainClientWidth, kMainClientHeight);
  c_ = BuildMainControls(this, session_.LogRows());
  keys_ = BuildMainShortcuts(this, c_);
  filters_ = new FilterControls(
      {c_.ModeBoxes(), c_.FreqEdit, c_.FreqAllCheckBox, c_.CodeEdit, c_.CodeAllCheckBox}, this);
  // FormCreate.
  setWindowTitle(QString::fromUtf8(kMainWindowTitle));
  c_.RenameFileEdit->show();
  c_.RenameButton->show();
  playback_ = new Playback(*c_.PlayButton, *c_.ProgressBar, services_.player, this);
  ApplyLogGridSizes();
  // A window of its own, but the main window's: no taskbar entry, and it
  // goes when the main window goes.
  recordWindow_ = new RecordWindow(session_, services_, files_, this);
  session_.KeepSampleEnvelope(true);
  timeline_ = new MainTimeline(
      session_, *c_.LogGrid, *c_.Timeline, services_.player, [this] { PlayStart(); }, this);
  sound_ = new MainPlayback(session_, *playback_, services_.player, *c_.LogGrid, *c_.VolumeSlider,
                            *c_.SpeedBox, *c_.TimeLabel, this);
  sound_->SoundFailed = [this] { ShowSoundError(); };
  timeline_->SetPlayingAt([this]() -> std::optional<int64_t> {
    return sound_->PlaysOwnImage() ? sound_->PlayingAt() : std::nullopt;
  });
  nav_ = new MainNavigation(
      session_, *c_.LogGrid, *recordWindow_, *sound_, [this] { PlayStart(); },
      [this] { OnLogGridKey(Qt::Key_Space); }, this);
  // Beside OPEN FILE, in the space left of it; it follows that button.
  libraryButton_ = new QPushButton(QStringLiteral("LIBRARY"), this);
  libraryButton_->setGeometry(c_.OpenButton->x() - 112, c_.OpenButton->y(), 97, 41);
  readWholeBox_ = new QCheckBox(QStringLiteral("READ WHOLE"), this);
  readWholeBox_->setGeometry(c_.LabelsButton->x(), c_.LabelsButton->y() + 28, 104, 20);
  readWholeBox_->setToolTip(
      QStringLiteral("Read the recordings opened from now on whole (%1): past the 20,000 records "
                     "and 2,001 logs the lists hold otherwise. Long recordings take longer to "
                     "open and more memory.")
          .arg(keys_.ReadWhole->key().toString(QKeySequence::NativeText)));
  QWidget::setTabOrder(c_.CodeAllCheckBox, readWholeBox_);
  QWidget::setTabOrder(readWholeBox_, c_.OpenButton);
  SetMainToolTips(c_, *libraryButton_);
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
  // A rename through the program moves the recording's row in the library,
  // marks and all, so that its results still open.
  files_.RecordingMoved = [this](const std::string& from, const std::string& to) {
    const std::string why =
        TellLibraryOfRename(PathFromQt(LibraryWindow::DatabaseIn(LibraryDataFolder())), from, to);
    if (library_) library_->Refresh();
    return why;
  };
  connect(c_.LibraryStopButton, &QPushButton::clicked, this, &MainWindow::StopAllSound);
  connect(c_.RenameButton, &QPushButton::clicked, this, &MainWindow::OnRename);
  connect(c_.RenameFileEdit, &QLineEdit::returnPressed, c_.RenameButton, &QPushButton::click);
  connect(c_.RenameFileEdit, &QLineEdit::textChanged, this, &MainWindow::UpdateActions);
  connect(c_.PlayButton, &QPushButton::clicked, this, &MainWindow::OnPlayStop);
  connect(c_.CountLabel, &ClickLabel::Clicked, this, &MainWindow::OnShowRecords);
  connect(c_.FileNameLabel, &ClickLabel::Clicked, this, &MainWindow::OnPlayWholeRecording);
  connect(c_.LogGrid, &TextGrid::DoubleClicked, this, &MainWindow::OnLogActivated);
  connect(c_.LogGrid, &TextGrid::KeyActivated, this, &MainWindow::OnLogGridKey);
  connect(c_.LogGrid, &TextGrid::SelectionChanged, this, &MainWindow::UpdateActions);
  connect(c_.LogGrid, &TextGrid::SelectionChanged, this, &MainWindow::ShowLogRecords);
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
  connect(keys_.Stop, &QShortcut::activated, this, &MainWindow::OnEscape);
  connect(keys_.Grid, &QShortcut::activated, this, &MainWindow::OnGridKey);
  connect(keys_.TimelineFocus, &QShortcut::activated, this, &MainWindow::OnTimelineKey);
  connect(keys_.Back, &QShortcut::activated, sound_,
          [this] { sound_->Jump(-MainNavigation::kJumpSeconds); });
  connect(keys_.Ahead, &QShortcut::activated, sound_,
          [this] { sound_->Jump(MainNavigation::kJumpSeconds); });
  connect(keys_.NextBeacon, &QShortcut::activated, nav_, [this] { nav_->GoToBeacon(1); });
  connect(keys_.PrevBeacon, &QShortcut::activated, nav_, [this] { nav_->GoToBeacon(-1); });
  connect(keys_.Pause, &QShortcut::activated, sound_, &MainPlayback::TogglePause);
  connect(c_.SaveAudioButton, &QPushButton::clicked, this, &MainWindow::OnSaveAudio);
  connect(c_.LabelsButton, &QPushButton::clicked, this, &MainWindow::OnSaveLabels);
  connect(keys_.SaveAudio, &QShortcut::activated, c_.SaveAudioButton, &QPushButton::click);
  connect(keys_.Labels, &QShortcut::activated, c_.LabelsButton, &QPushButton::click);
  connect(c_.Timeline, &TimelineStrip::PositionClicked, this, [this](int64_t sample) {
    sound_->SetPosition(session_.Envelope().DataStart() + 2 * sample);
  });
  connect(c_.Timeline, &TimelineStrip::StripKey, nav_, &MainNavigation::OnStripKey);
  connect(c_.Timeline, &TimelineStrip::BeaconDoubleClicked, nav_, &MainNavigation::OpenBeacon);
  connect(sound_, &MainPlayback::PositionChanged, this, [this] {
    timeline_->ShowPosition(sound_->PausedAt() ? sound_->PausedAt() : sound_->Position());
  });
  connect(libraryButton_, &QPushButton::clicked, this, &MainWindow::OnShowLibrary);
  connect(keys_.ReadWhole, &QShortcut::activated, readWholeBox_, &QCheckBox::toggle);
  connect(&playback_->ProgressTimer, &QTimer::timeout, this, &MainWindow::OnSoundTick);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this,
          &MainWindow::OnShowLibrary);
}

DialogFolders MainWindow::Folders() const { return files_.Folders(); }

void MainWindow::SetFolders(const DialogFolders& folders) { files_.SetFolders(folders); }

void MainWindow::OnOpen() {
  const std::optional<std::string> chosen =
      services_.dialogs.OpenFile(HandleOf(this), files_.OpenRequest());
  if (!chosen) return;
  OpenFilePath(*chosen);
}

bool MainWindow::OpenFile(const QString& chosen) { return OpenFilePath(PathFromQt(chosen)); }

bool MainWindow::OpenFilePath(const std::string& path, bool whole) {
  files_.RecordingOpened(path);
  BusyCursor busy(busyDelayMs_);
  session_.SetReadWhole(whole || ReadWhole());

  // The samples are scanned a block at a time and not kept: the sound is
  // read from the file when it is played, so that memory does not grow
  // with the recording. A file that cannot be opened leaves the open
  // recording as it was.
  OpenMessages ui(*this, services_.messages, busy,
                  keys_.ReadWhole->key().toString(QKeySequence::NativeText));
  OpenOptions options;
  options.RegularFilesOnly = true;
  options.BeforeScan = [this] {
    StopAllSound();  // a sound may read the old buffer
    BeginGridUpdates();
  };
  auto input = std::make_unique<RecordingInput>(ContainerHeaderComplete);
  const OpenResult opened = OpenRecordingFile(path, *input, session_, ui, options);
  if (opened.Outcome == OpenOutcome::Unreadable) {
    busy.Pause();
    services_.messages.ShowError(HandleOf(this), opened.Error);
    return false;
  }
  if (opened.Outcome == OpenOutcome::FileChanged) {
    // Cut or rewritten while it was scanned: what was read cannot be
    // trusted, and the old recording is gone already.
    session_.Close();
    ui.ShowError(opened.Error);
  } else {
    session_.PlayFrom(std::make_unique<FileSoundBytes>(std::move(input)));
  }
  recordingOpen_ =
      opened.Outcome != OpenOutcome::Refused && opened.Outcome != OpenOutcome::FileChanged;
  ApplyLogGridSizes();
  EndGridUpdates();
  // A new recording starts at its first row in both windows, whatever
  // row the previous one was left on.
  c_.LogGrid->SetSelection(1, 1);
  recordWindow_->RecordingOpened();
  sound_->RecordingOpened();
  ShowSessionTexts();
  timeline_->RecordingOpened();
  UpdateActions();
  c_.LogGrid->setFocus();  // the new logs are what the user turns to
  // Read without a fault, yet nothing in it: said once the open is over, so
  // that an empty grid is not taken for a recording of silence.
  if (opened.Outcome == OpenOutcome::Completed && session_.RawCount() == 0)
    ui.ShowMessage(kNoRecordsMessage);
  ui.ShowSaid(Decoded(session_.FileName()));
  if (const CutShortNotice cut = CutShortNoticeOf(session_);
      recordingOpen_ && !cut.Text.isEmpty()) {
    busy.Pause();
    services_.messages.ShowExplained(HandleOf(this), cut.Text.toStdString(),
                                     cut.Informative.toStdString());
  }
  return true;
}

LibraryWindow& MainWindow::Library() {
  if (!library_) {
    library_ = std::make_unique<LibraryWindow>(LibraryDataFolder());
    library_->SetPlayer(&services_.player);
    library_->Export().SetDialogs(&services_.dialogs);
    // What the library plays shows here too, with STOP, window open or not.
    if (LibraryListener* listener = library_->ListenBar().Listener()) {
      connect(listener, &LibraryListener::StateChanged, this, &MainWindow::ShowLibraryPlaying);
      connect(listener, &LibraryListener::RowStarted, this, &MainWindow::ShowLibraryPlaying);
    }
    library_->Confirm = [this](QWidget* parent, const QString& question) {
      return services_.messages.Confirm(HandleOf(parent), question.toStdString());
    };
    // The library reads every recording whole, and its logs are counted
    // so: the recording opens whole too, whatever READ WHOLE says.
    library_->OpenRecord = [this](const std::string& path, int recordIndex) {
      if (!OpenFilePath(path, true)) return;
      OnShowRecords();
      recordWindow_->RecordGrid->SetSelection(recordIndex + 1, recordIndex + 1);
    };
    library_->OpenLog = [this](const std::string& path, int position) {
      if (!OpenFilePath(path, true)) return;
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
  sound_->PlayWhole();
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
  if (key == Qt::Key_Space) {
    // Pauses and resumes; with nothing playing or paused it plays as PLAY
    // does, from the play position when one is set.
    recordWindow_->StopSound();
    sound_->TogglePause();
  } else if (SelectedLog() >= 0) {
    PlayStart();
  }
}

void MainWindow::PlayStart() {
  recordWindow_->StopSound();
  sound_->PlayLogs();
}

void MainWindow::PlayStop() { sound_->Stop(); }

void MainWindow::OnSoundTick() {
  // A stretch of the recording plays where it lies in the session's bytes,
  // brought from the file a few seconds ahead of what is heard.
  if (!sound_->Streaming()) return;
  const std::optional<SoundProgress> progress = services_.player.Progress();
  if (!progress || progress->Image != sound_->PlayingImage()) return;
  if (!session_.KeepSoundAhead(progress->PlayedMicroseconds)) {
    StopAllSound();
    ShowSoundError();
  }
}

void MainWindow::ShowSoundError() {
  services_.messages.ShowError(HandleOf(this), session_.SoundError());
}

void MainWindow::StopAllSound() {
  sound_->Stop();
  recordWindow_->StopSound();
  // The program has one sound: what the library plays stops here too (Esc,
  // another recording opened), even with its window closed.
  if (library_)
    if (LibraryListener* listener = library_->ListenBar().Listener()) listener->Stop();
}

void MainWindow::OnTimelineKey() { c_.Timeline->setFocus(Qt::ShortcutFocusReason); }

void MainWindow::OnExport() {
  files_.Export(HandleOf(this));
  ShowStatus();
}

void MainWindow::OnSaveAs() {
  files_.SaveAs(HandleOf(this), PathFromQt(c_.RenameFileEdit->text()));
  ShowStatus();
}

void MainWindow::OnRename() {
  const std::optional<std::string> said =
      files_.Rename(HandleOf(this), PathFromQt(c_.RenameFileEdit->text()));
  if (!said) return;
  // The edit keeps what the user typed.
  c_.FileNameLabel->setText(Decoded(session_.FileName()));
  c_.FileNameLabel->adjustSize();
  ShowStatus();
}

void MainWindow::OnSaveAudio() {
  // The image PLAY would play is rebuilt: no sound may read it meanwhile.
  StopAllSound();
  files_.SaveAudio(HandleOf(this), c_.LogGrid->SelectionTop(), c_.LogGrid->SelectionBottom());
  ShowStatus();
}

void MainWindow::OnSaveLabels() {
  files_.SaveLabels(HandleOf(this));
  ShowStatus();
}

void MainWindow::ShowStatus() {
  // The line holds three lines of text: a long path is cut in its middle
  // there, and shown whole in the tooltip.
  const QString full = PathToQt(files_.Status());
  const QFontMetrics metrics = c_.StatusLabel->fontMetrics();
  const int room = c_.StatusLabel->width() * (c_.StatusLabel->height() / metrics.lineSpacing()) -
                   4 * metrics.averageCharWidth();
  c_.StatusLabel->setText(metrics.elidedText(full, Qt::ElideMiddle, std::max(room, 0)));
  c_.StatusLabel->setToolTip(full);
}

void MainWindow::ShowLibraryPlaying() {
  const LibraryListener* listener = library_ ? library_->ListenBar().Listener() : nullptr;
  const std::string playing = listener ? listener->NowPlayingText() : std::string();
  c_.LibraryPlayingLabel->setText(PathToQt(playing));
  c_.LibraryPlayingLabel->setToolTip(c_.LibraryPlayingLabel->text());
  c_.LibraryPlayingLabel->setVisible(!playing.empty());
  c_.LibraryStopButton->setVisible(!playing.empty());
  c_.StatusLabel->setVisible(playing.empty());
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

void MainWindow::OnEscape() {
  StopAllSound();
  // From a filter box the keyboard goes back to the list it narrows.
  QWidget* focus = focusWidget();
  if (focus == c_.FreqEdit || focus == c_.CodeEdit || focus == c_.FreqAllCheckBox ||
      focus == c_.CodeAllCheckBox)
    OnGridKey();
}

void MainWindow::OnGridKey() { c_.LogGrid->setFocus(Qt::ShortcutFocusReason); }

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

void MainWindow::ShowLogRecords() {
  // The record window follows the main grid: the selected log's first
  // record in view.
  const int log = SelectedLog();
  if (log >= 0) recordWindow_->ShowRecordAt(session_.LogInfo(log).StartPos);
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
  c_.SaveAudioButton->setEnabled(recordingOpen_ && SelectedLog() >= 0);
  c_.LabelsButton->setEnabled(recordingOpen_);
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
  StretchVariousColumn();
  // The caution sits over the LEVEL column, at the column's left edge in
  // the grid's own coordinates.
  c_.LevelCautionLabel->move(grid.CellRect(kLogColLevel, 0).left(), c_.LevelCautionLabel->y());
}

void MainWindow::StretchVariousColumn() {
  // VARIOUS, the last and longest text, takes what the window gains; it
  // never gets narrower than its sample.
  TextGrid& grid = *c_.LogGrid;
  grid.FitColWidth(kLogColVarious, QString::fromLatin1(kLogGridWidthSamples[kLogColVarious]));
  int others = 0;
  for (int col = 0; col < kLogGridColCount; ++col)
    if (col != kLogColVarious) others += grid.ColWidth(col);
  const int room = grid.viewport()->width() - others;
  if (room > grid.ColWidth(kLogColVarious)) grid.SetColWidth(kLogColVarious, room);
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
  ShowStatus();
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
  readWholeBox_->move(c_.LabelsButton->x(), c_.LabelsButton->y() + 28);
  StretchVariousColumn();
}

bool MainWindow::ReadWhole() const { return readWholeBox_->isChecked(); }

void MainWindow::SetReadWhole(bool whole) { readWholeBox_->setChecked(whole); }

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
