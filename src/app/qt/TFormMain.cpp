#include "app/qt/TFormMain.h"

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
#include "rawview/qt/TFormRawData.h"
#include "session/OpenRecordingFile.h"
#include "sys/RecordingInput.h"
#include "view/LogGridText.h"

namespace mv {

// What the open action shows while it runs: the labels are brought up to
// date first, so a message box never stands over the previous file's name,
// and the wait cursor gives way to the arrow while a message is read.
class TFormMain::OpenUi : public SessionUi {
 public:
  OpenUi(TFormMain& form, BusyCursor& busy) : form_(form), busy_(busy) {}
  void ShowMessage(const std::string& text) override {
    busy_.Pause();
    form_.ShowSessionTexts();
    form_.services_.messages.ShowMessage(&form_, QString::fromLatin1(text));
  }
  void ShowError(const std::string& text) override {
    busy_.Pause();
    form_.ShowSessionTexts();
    form_.services_.messages.ShowError(&form_, QString::fromLatin1(text));
  }
  void StillWorking() override { busy_.Poll(); }

 private:
  TFormMain& form_;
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

TFormMain::TFormMain(UiServices services, QWidget* parent) : QWidget(parent), services_(services) {
  setFont(MainFont());
  setAcceptDrops(true);
  setMinimumSize(kMainMinClientWidth, kMainMinClientHeight);
  resize(kMainClientWidth, kMainClientHeight);
  c_ = BuildMainControls(this, session_.LogRows());
  keys_ = BuildMainShortcuts(this, c_);
  // FormCreate.
  setWindowTitle(QStringLiteral("QUORVEL MOLTRAVESCO"));
  c_.RenameFileEdit->show();
  c_.RenameButton->show();
  playback_ = new Playback(*c_.PlayButton, *c_.ProgressBar1, services_.player, this);
  ApplyLogGridSizes();
  // A window of its own, but the main window's: no taskbar entry, and it
  // goes when the main window goes.
  rawForm_ = new TFormRawData(session_, services_, saveDialog1_, this);
  session_.KeepSampleEnvelope(true);
  timeline_ = new MainTimeline(
      session_, *c_.StringGrid1, *c_.Timeline, services_.player, [this] { PlayStart(); }, this);
  // Beside OPEN FILE, in the space left of it; it follows that button.
  libraryButton_ = new QPushButton(QStringLiteral("LIBRARY"), this);
  libraryButton_->setGeometry(c_.OpenButton->x() - 112, c_.OpenButton->y(), 97, 41);
  WireControls();
  UpdateActions();
  c_.StringGrid1->setFocus();  // the keys of the list work from the start
}

TFormMain::~TFormMain() {
  // FormDestroy: the player may be reading either image.
  services_.player.Stop();
  delete timeline_;  // it watches the grid
  timeline_ = nullptr;
  // The grids show rows the session owns; they go before the session does,
  // and tell this half-destroyed window nothing on the way.
  disconnect(c_.StringGrid1, nullptr, this, nullptr);
  delete rawForm_;
  rawForm_ = nullptr;
  delete c_.StringGrid1;
  c_.StringGrid1 = nullptr;
}

void TFormMain::WireControls() {
  connect(c_.OpenButton, &QPushButton::clicked, this, &TFormMain::OpenButtonClick);
  connect(c_.ExitButton, &QPushButton::clicked, this, &TFormMain::ExitButtonClick);
  connect(c_.TextWriteButton, &QPushButton::clicked, this, &TFormMain::TextWriteButtonClick);
  connect(c_.SaveAsButton, &QPushButton::clicked, this, &TFormMain::SaveAsButtonClick);
  connect(c_.RenameButton, &QPushButton::clicked, this, &TFormMain::RenameButtonClick);
  connect(c_.RenameFileEdit, &QLineEdit::returnPressed, c_.RenameButton, &QPushButton::click);
  connect(c_.RenameFileEdit, &QLineEdit::textChanged, this, &TFormMain::UpdateActions);
  connect(c_.PlayButton, &QPushButton::clicked, this, &TFormMain::PlayButtonClick);
  connect(c_.CountLabel, &ClickLabel::Clicked, this, &TFormMain::CountLabelClick);
  connect(c_.FileNameLabel, &ClickLabel::Clicked, this, &TFormMain::FileNameLabelClick);
  connect(c_.StringGrid1, &TextGrid::DoubleClicked, this, &TFormMain::StringGrid1DblClick);
  connect(c_.StringGrid1, &TextGrid::KeyActivated, this, &TFormMain::StringGrid1Key);
  connect(c_.StringGrid1, &TextGrid::SelectionChanged, this, &TFormMain::UpdateActions);
  connect(c_.ModeAllONButton, &QPushButton::clicked, this, &TFormMain::ModeAllONButtonClick);
  connect(c_.ModeAllOFFButton, &QPushButton::clicked, this, &TFormMain::ModeAllOFFButtonClick);
  // A box set from the program refreshes like a click, and only when its
  // state changes: "toggled" is exactly that.
  for (QCheckBox* box : c_.ModeBoxes())
    connect(box, &QCheckBox::toggled, this, &TFormMain::Disp_All_LogInfo);
  connect(c_.FreqAllCheckBox, &QCheckBox::toggled, this, &TFormMain::FreqAllCheckBoxClick);
  connect(c_.CodeAllCheckBox, &QCheckBox::toggled, this, &TFormMain::CodeAllCheckBoxClick);
  connect(c_.FreqEdit, &QLineEdit::textChanged, this, &TFormMain::Disp_All_LogInfo);
  connect(c_.CodeEdit, &QLineEdit::textChanged, this, &TFormMain::Disp_All_LogInfo);
  connect(playback_, &Playback::StateChanged, this, &TFormMain::UpdateActions);
  // The record window hands its drops over once the drop has ended, as this
  // window's own drops are handled.
  connect(rawForm_, &TFormRawData::RecordingDropped, this, &TFormMain::OpenFile,
          Qt::QueuedConnection);

  // Keys act through their buttons, so that a disabled button's key does
  // nothing either.
  connect(keys_.Open, &QShortcut::activated, c_.OpenButton, &QPushButton::click);
  connect(keys_.Export, &QShortcut::activated, c_.TextWriteButton, &QPushButton::click);
  connect(keys_.SaveAs, &QShortcut::activated, c_.SaveAsButton, &QPushButton::click);
  connect(keys_.EditName, &QShortcut::activated, this, &TFormMain::EditNameKey);
  connect(keys_.FindFreq, &QShortcut::activated, this, &TFormMain::FindFreqKey);
  connect(keys_.Records, &QShortcut::activated, this, &TFormMain::CountLabelClick);
  connect(keys_.Quit, &QShortcut::activated, this, &TFormMain::ExitButtonClick);
  connect(keys_.CloseWindow, &QShortcut::activated, this, &TFormMain::ExitButtonClick);
  connect(keys_.Stop, &QShortcut::activated, this, &TFormMain::StopAllSound);
  connect(libraryButton_, &QPushButton::clicked, this, &TFormMain::LibraryButtonClick);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this,
          &TFormMain::LibraryButtonClick);
}

DialogFolders TFormMain::Folders() const {
  return {openDirectory_, saveDialog1_.Directory, copyDialog_.Directory};
}

void TFormMain::SetFolders(const DialogFolders& folders) {
  openDirectory_ = folders.open;
  saveDialog1_.Directory = folders.text;
  copyDialog_.Directory = folders.copy;
}

void TFormMain::OpenButtonClick() {
  FileDialogService::Options options;
  options.filter = RecordingDialogFilter();
  options.defaultExtension = QStringLiteral(".wav");
  options.initialDirectory = openDirectory_;
  const std::optional<QString> chosen = services_.dialogs.OpenFile(this, options);
  if (!chosen) return;
  OpenFile(*chosen);
}

bool TFormMain::OpenFile(const QString& chosen) {
  return OpenFilePath(QFile::encodeName(chosen).toStdString());
}

bool TFormMain::OpenFilePath(const std::string& path) {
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
  c_.StringGrid1->setFocus();  // the new logs are what the user turns to
  // Read without a fault, yet nothing in it: said once the open is over, so
  // that an empty grid is not taken for a recording of silence.
  if (opened.Outcome == OpenOutcome::Completed && session_.RawCount() == 0) {
    busy.Pause();
    services_.messages.ShowMessage(
        this, QStringLiteral("No records: this file does not seem to come from the receiver"));
  }
  return true;
}

LibraryWindow& TFormMain::Library() {
  if (!library_) {
    library_ = std::make_unique<LibraryWindow>(LibraryDataFolder());
    library_->OpenLog = [this](const std::string& path, int position) {
      if (!OpenFilePath(path)) return;
      if (ShowLog(position)) PlayStart();
      raise();
      activateWindow();
    };
  }
  return *library_;
}

void TFormMain::LibraryButtonClick() {
  LibraryWindow& w = Library();
  w.show();
  w.raise();
  w.activateWindow();
}

bool TFormMain::ShowLog(int logIndex) {
  const auto row = [&] { return session_.RowOfLog(logIndex); };
  if (row() == 0 && logIndex >= 0 && logIndex < session_.LogCount()) {
    ModeAllONButtonClick();
    c_.FreqAllCheckBox->setChecked(true);
    c_.CodeAllCheckBox->setChecked(true);
  }
  const int r = row();
  if (r == 0) return false;
  c_.StringGrid1->SetSelection(r, r);
  return true;
}

void TFormMain::ExitButtonClick() { close(); }

void TFormMain::CountLabelClick() {
  rawForm_->show();
  rawForm_->raise();
  rawForm_->activateWindow();
}

void TFormMain::FileNameLabelClick() {
  // Through the play state like a log, so that STOP and the progress bar
  // serve the whole recording too.
  rawForm_->StopSound();
  services_.player.Stop();
  playback_->Start(session_.WavStream().data(), session_.WavStream().size(),
                   session_.WholeRecordingBytes());
}

void TFormMain::PlayButtonClick() {
  if (playback_->Tag() != 0)
    PlayStop();
  else
    PlayStart();
}

void TFormMain::StringGrid1DblClick() { PlayStart(); }

void TFormMain::StringGrid1Key(int key) {
  // Space plays and stops as PLAY does; Enter plays the selected log anew.
  if (key == Qt::Key_Space)
    c_.PlayButton->click();
  else if (SelectedLog() >= 0)
    PlayStart();
}

void TFormMain::PlayStart() {
  if (session_.LogCount() == 0) return;
  services_.player.Stop();  // before the image it may be reading is rebuilt
  const std::optional<int64_t> n =
      session_.LogSegment(c_.StringGrid1->SelectionTop(), c_.StringGrid1->SelectionBottom());
  if (!n) return;
  playback_->Start(session_.PartWavStream().data(), session_.PartWavStream().size(), *n);
}

void TFormMain::PlayStop() { playback_->PlayStop(); }

void TFormMain::StopAllSound() {
  playback_->PlayStop();
  rawForm_->StopSound();
}

void TFormMain::TextWriteButtonClick() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  SaveLinesAsCsv(s, saveDialog1_, session_.FileName(), [this] { return session_.LogCsvLines(); });
}

void TFormMain::SaveAsButtonClick() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  SaveRecordingAs(s, copyDialog_, session_.FileName(), c_.RenameFileEdit->text());
}

void TFormMain::RenameButtonClick() {
  const FileActionServices s{this, services_.dialogs, services_.messages};
  RenameRecording(s, session_.FileName(), c_.RenameFileEdit->text());
}

void TFormMain::ModeAllONButtonClick() {
  for (QCheckBox* box : c_.ModeBoxes()) box->setChecked(true);
}

void TFormMain::ModeAllOFFButtonClick() {
  for (QCheckBox* box : c_.ModeBoxes()) box->setChecked(false);
}

void TFormMain::FreqAllCheckBoxClick() {
  c_.FreqEdit->setEnabled(!c_.FreqAllCheckBox->isChecked());
  Disp_All_LogInfo();
}

void TFormMain::CodeAllCheckBoxClick() {
  c_.CodeEdit->setEnabled(!c_.CodeAllCheckBox->isChecked());
  Disp_All_LogInfo();
}

void TFormMain::EditNameKey() {
  c_.RenameFileEdit->setFocus(Qt::ShortcutFocusReason);
  c_.RenameFileEdit->selectAll();
}

void TFormMain::FindFreqKey() {
  c_.FreqAllCheckBox->setChecked(false);
  c_.FreqEdit->setFocus(Qt::ShortcutFocusReason);
  c_.FreqEdit->selectAll();
}

void TFormMain::Disp_All_LogInfo() {
  const int selected = SelectedLog();
  ReadFilterControls();
  c_.StringGrid1->BeginUpdate();
  session_.RefreshShownLogs();
  ApplyLogGridSizes();
  c_.StringGrid1->EndUpdate();
  SelectLog(selected);
  c_.CountLabel->setText(QString::fromLatin1(session_.CountText()));
  c_.CountLabel->adjustSize();
  if (timeline_) timeline_->LogsShown();
  UpdateActions();
}

int TFormMain::SelectedLog() const { return session_.LogAtRow(c_.StringGrid1->SelectionTop()); }

void TFormMain::SelectLog(int log) {
  // The refresh keeps the row number; the user means the log. A log the
  // filter hides gives way to the first shown row.
  if (session_.ShownLogCount() == 0) return;
  const int row = std::max(session_.RowOfLog(log), 1);
  c_.StringGrid1->SetSelection(row, row);
}

void TFormMain::UpdateActions() {
  if (!rawForm_) return;
  c_.TextWriteButton->setEnabled(recordingOpen_);
  c_.SaveAsButton->setEnabled(recordingOpen_);
  // No name, nothing to rename to: a file without a dated record, or an
  // edit the user emptied.
  c_.RenameButton->setEnabled(recordingOpen_ && !c_.RenameFileEdit->text().isEmpty());
  // PLAY stops a sound whatever is selected; it starts one only from a row
  // that shows a log.
  c_.PlayButton->setEnabled(playback_->Tag() != 0 || SelectedLog() >= 0);
  rawForm_->SetRecordingOpen(recordingOpen_);
}

void TFormMain::ApplyLogGridSizes() {
  TextGrid& grid = *c_.StringGrid1;
  grid.SetDefaultRowHeight(static_cast<int>(grid.TextHeight(QString::fromLatin1(kRowHeightSample)) *
                                            kLogGridRowHeightFactor));
  for (int col = 0; col < kLogGridColCount; ++col)
    grid.FitColWidth(col, QString::fromLatin1(kLogGridWidthSamples[col]));
  // The caution sits over the LEVEL column, at the column's left edge in
  // the grid's own coordinates.
  c_.LevelCautionLabel->move(grid.CellRect(kLogColLevel, 0).left(), c_.LevelCautionLabel->y());
}

void TFormMain::ReadFilterControls() {
  LogFilter f;
  const auto boxes = c_.ModeBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) f.Mode[i] = boxes[i]->isChecked();
  f.FreqAll = c_.FreqAllCheckBox->isChecked();
  f.FreqText = FilterTextBytes(c_.FreqEdit->text(), f.FreqTextUnmatchable);
  f.CodeAll = c_.CodeAllCheckBox->isChecked();
  f.CodeText = FilterTextBytes(c_.CodeEdit->text(), f.CodeTextUnmatchable);
  session_.SetFilter(f);
}

void TFormMain::ShowSessionTexts() {
  c_.FileNameLabel->setText(session_.FileName().empty() ? QStringLiteral("     ")
                                                        : Decoded(session_.FileName()));
  c_.FileNameLabel->adjustSize();
  c_.CountLabel->setText(QString::fromLatin1(session_.CountText()));
  c_.CountLabel->adjustSize();
  c_.RenameFileEdit->setText(Decoded(session_.SuggestedName()));
  rawForm_->SyncFromSession();
}

void TFormMain::BeginGridUpdates() {
  c_.StringGrid1->BeginUpdate();
  rawForm_->StringGrid1->BeginUpdate();
}

void TFormMain::EndGridUpdates() {
  rawForm_->StringGrid1->EndUpdate();
  c_.StringGrid1->EndUpdate();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutMainControls(c_, width(), height());
  libraryButton_->move(c_.OpenButton->x() - 112, c_.OpenButton->y());
}

void TFormMain::closeEvent(QCloseEvent* event) {
  emit Closing();
  StopAllSound();
  rawForm_->close();
  QWidget::closeEvent(event);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedRecording(event->mimeData())) event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DroppedRecording(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // Opened once the drop has ended: the program that dragged the file is
  // not kept waiting on a message box.
  QTimer::singleShot(0, this, [this, chosen = *path] { OpenFile(chosen); });
}

}  // namespace mv
