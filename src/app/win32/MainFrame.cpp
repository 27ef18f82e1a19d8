#include "app/win32/MainFrame.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "app/win32/ControlFactory.h"
#include "app/win32/MainLayout.h"
#include "app/win32/RecordFrame.h"
#include "app/win32/SystemFileDialogs.h"
#include "app/win32/TimelineCanvas.h"
#include "app/win32/WinPlayback.h"
#include "app/win32/WinText.h"
#include "application/ActionTexts.h"
#include "application/WindowTexts.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/TextServices.h"
#include "platform/sound/SoundPlayer.h"
#include "session/FileSoundBytes.h"
#include "session/OpenRecordingFile.h"
#include "sys/RecordingInput.h"
#include "sys/WideText.h"
#include "timeline/TimelineColours.h"
#include "view/LogGridText.h"

namespace mv::win {
namespace {

constexpr const wchar_t* kClass = L"MoltravescoMain";

// The session's paths use '/', which Windows takes as well as '\': the
// names the session builds from them (the suggested name) look for '/'.
std::string SessionPath(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return Utf8FromWide(path);
}

std::wstring ShownPath(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

const ACCEL kKeys[] = {
    {FCONTROL | FVIRTKEY, 'O', kKeyOpen},
    {FCONTROL | FVIRTKEY, 'E', kKeyExport},
    {FCONTROL | FSHIFT | FVIRTKEY, 'S', kKeySaveAs},
    {FVIRTKEY, VK_F2, kKeyEditName},
    {FCONTROL | FVIRTKEY, 'F', kKeyFindFreq},
    {FCONTROL | FVIRTKEY, 'R', kKeyRecords},
    {FCONTROL | FVIRTKEY, 'Q', kKeyQuit},
    {FCONTROL | FVIRTKEY, 'W', kKeyCloseWindow},
    {FVIRTKEY, VK_ESCAPE, kKeyStop},
    {FCONTROL | FSHIFT | FVIRTKEY, 'W', kKeyReadWhole},
    {FCONTROL | FSHIFT | FVIRTKEY, 'A', kKeySaveAudio},
    {FCONTROL | FSHIFT | FVIRTKEY, 'L', kKeyLabels},
};

}  // namespace

// What the open action shows while it runs: the labels are brought up to
// date first, so a message box never stands over the previous file's name.
class MainFrame::OpenUi : public SessionUi {
 public:
  explicit OpenUi(MainFrame& form) : form_(form) {}
  void ShowMessage(const std::string& text) override {
    form_.ShowSessionTexts();
    form_.services_.messages.ShowMessage(HandleOf(form_.hwnd_), Utf8FromLatin1(text));
  }
  void ShowExplainedMessage(const std::string& text, const std::string& informative) override {
    form_.ShowSessionTexts();
    form_.services_.messages.ShowExplained(HandleOf(form_.hwnd_), Utf8FromLatin1(text),
                                           Utf8FromLatin1(informative));
  }
  void ShowError(const std::string& text) override {
    form_.ShowSessionTexts();
    form_.services_.messages.ShowError(HandleOf(form_.hwnd_), Utf8FromLatin1(text));
  }
  std::string HowToReadWhole() const override {
    return "Tick READ WHOLE (Ctrl+Shift+W) and open the recording again to read all of it.";
  }

 private:
  MainFrame& form_;
};

void MainFrame::Register(HINSTANCE instance) {
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                             ICC_BAR_CLASSES |
                                                             ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
  TimelineCanvas::Register(instance);
  RecordFrame::Register(instance);
}

MainFrame::MainFrame(UiServices services, bool quitOnClose)
    : services_(services), quitOnClose_(quitOnClose) {
  session_.KeepSampleEnvelope(true);
  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT r{0, 0, Scaled(kMainClientWidth, dpi_), Scaled(kMainClientHeight, dpi_)};
  // Not WS_CLIPCHILDREN: a group box paints only its frame and title, the
  // window the inside.
  const DWORD style = WS_OVERLAPPEDWINDOW;
  const DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  CreateWindowExW(exStyle, kClass, WideFromUtf8(kMainWindowTitle).c_str(), style, CW_USEDEFAULT,
                  CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  accel_ = CreateAcceleratorTableW(const_cast<ACCEL*>(kKeys), static_cast<int>(std::size(kKeys)));
}

MainFrame::~MainFrame() {
  // The player may be reading either image.
  services_.player.Stop();
  records_.reset();
  timeline_.reset();
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  DestroyAcceleratorTable(accel_);
  for (HBRUSH b : swatchBrushes_) DeleteObject(b);
  DeleteObject(font_);
  DeleteObject(timelineFont_);
}

void MainFrame::CreateControls() {
  ApplyFonts();
  for (const ControlPlace& place : MainControlPlaces()) {
    std::wstring caption = place.caption ? place.caption : L"";
    if (place.id >= kIdModeFirst && place.id <= kIdModeLast)
      caption = WideFromLatin1(ModeFilterCaption(place.id - kIdModeFirst));
    if (place.kind == ControlKind::Grid) {
      grid_.Create(hwnd_, place.id, font_);
    } else if (place.kind == ControlKind::Timeline) {
      timeline_ = std::make_unique<TimelineCanvas>(hwnd_, place.id, timelineFont_);
    } else {
      HWND w = MakeControl(hwnd_, place.kind, place.id, caption, font_);
      if (place.w == 0) FitLabel(w);
    }
  }
  for (int box = 0; box < kModeFilterCount; ++box) {
    SetChecked(kIdModeFirst + box, true);
    const uint32_t c = kModeBoxColours[box];
    swatchBrushes_.push_back(CreateSolidBrush(RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)));
  }
  SetChecked(kIdFreqAll, true);
  SetChecked(kIdCodeAll, true);
  EnableWindow(Control(kIdFreqEdit), FALSE);
  EnableWindow(Control(kIdCodeEdit), FALSE);
  SendMessageW(Control(kIdProgress), PBM_SETRANGE32, 0, 100);
  playback_ = std::make_unique<WinPlayback>(hwnd_, Control(kIdPlay), Control(kIdProgress),
                                            services_.player);
  records_ = std::make_unique<RecordFrame>(session_, services_, files_, hwnd_);
  WireCallbacks();
  WireTooltips();
  ApplyLogGridSizes();
  Layout();
  UpdateActions();
}

void MainFrame::WireCallbacks() {
  timeline_->BarClicked = [this](int log) { SelectLog(log); };
  timeline_->LogText = [this](int log) { return LogText(log); };
  timeline_->BarDoubleClicked = [this](int log) {
    SelectLog(log);
    PlayStart();
  };
  playback_->StateChanged = [this] { UpdateActions(); };
  // The record window hands its drops over once the drop has ended, as
  // this window's own drops are handled.
  records_->RecordingDropped = [this](const std::wstring& path) {
    PostMessageW(hwnd_, kOpenDroppedMessage, 0, reinterpret_cast<LPARAM>(new std::wstring(path)));
  };
  records_->StopOthers = [this] { playback_->PlayStop(); };
}

void MainFrame::WireTooltips() {
  tips_ = MakeTooltips(hwnd_);
  const std::wstring saveAudioTip = WideFromUtf8(SaveAudioToolTip("Ctrl+Shift+A"));
  const std::wstring labelsTip = WideFromUtf8(LabelsToolTip("Ctrl+Shift+L"));
  const std::pair<int, const wchar_t*> texts[] = {
      {kIdOpen, L"Open a recording (Ctrl+O)"},
      {kIdExport, L"Write the shown logs as comma-separated text (Ctrl+E)"},
      {kIdSaveAudio, saveAudioTip.c_str()},
      {kIdLabels, labelsTip.c_str()},
      {kIdClose, L"Close the program (Ctrl+Q or Ctrl+W)"},
      {kIdSaveAs, L"Copy the recording under another name (Ctrl+Shift+S)"},
      {kIdRenameEdit, L"The name RENAME gives the recording (F2 to edit, Enter renames)"},
      {kIdRename, L"Rename the recording to the name on the left (F2, then Enter)"},
      {kIdPlay,
       L"Play the selected log (Enter or Space in the list); STOP stops any sound (Space or Esc)"},
      {kIdFreqAll, L"Untick to show only the logs with the frequency typed on the left (Ctrl+F)"},
      {kIdReadWhole,
       L"Read the recordings opened from now on whole (Ctrl+Shift+W): past the 20,000 records "
       L"and 2,001 logs the lists hold otherwise. Long recordings take longer to open and more "
       L"memory."},
      {kIdFreqEdit, L"Untick to show only the logs with the frequency typed on the left (Ctrl+F)"},
      {kIdFileName, L"Click (or Enter) to play the whole recording; STOP or Esc stops it"},
      {kIdCount, L"Click (or Enter) to show the list of embedded information (Ctrl+R)"},
  };
  for (const auto& [id, text] : texts) AddTooltip(tips_, Control(id), text);
}

void MainFrame::ApplyFonts() {
  if (font_) DeleteObject(font_);
  if (timelineFont_) DeleteObject(timelineFont_);
  font_ = MakeFont({L"Meiryo", L"Meiryo UI", L"Yu Gothic UI", L"IPAPGothic", L"MS UI Gothic"}, 12,
                   dpi_);
  timelineFont_ = MakeFont({L"Segoe UI", L"DejaVu Sans", L"Tahoma"}, 10, dpi_);
}

void MainFrame::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = MulDiv(client.right, 96, dpi_);
  const int height = MulDiv(client.bottom, 96, dpi_);
  for (const ControlPlace& place : MainControlPlaces()) {
    HWND w = Control(place.id);
    if (!w) continue;
    if (place.w == 0) {  // a label keeps the size of its text
      const RECT r = MainControlRect(place, 0, 0, width, height);
      SetWindowPos(w, nullptr, Scaled(r.left, dpi_), Scaled(r.top, dpi_), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      continue;
    }
    PlaceControl(w, MainControlRect(place, place.w, place.h, width, height), dpi_);
  }
  // The caution sits over the LEVEL column, at the column's left edge in
  // the grid's own coordinates, as on Linux.
  int levelLeft = 0;
  for (int col = 0; col < kLogColLevel; ++col) levelLeft += grid_.ColumnWidth(col);
  SetWindowPos(Control(kIdLevelCaution), nullptr, levelLeft, Scaled(30, dpi_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainFrame::Show(int how) {
  ShowWindow(hwnd_, how);
  SetFocus(grid_.Window());  // the keys of the list work from the start
}

DialogFolders MainFrame::Folders() const { return files_.Folders(); }

void MainFrame::SetFolders(const DialogFolders& folders) { files_.SetFolders(folders); }

bool MainFrame::ReadWhole() const { return Checked(kIdReadWhole); }

void MainFrame::SetReadWhole(bool on) {
  SetChecked(kIdReadWhole, on);
  session_.SetReadWhole(on);
}

void MainFrame::OnOpen() {
  const std::optional<std::string> chosen =
      services_.dialogs.OpenFile(HandleOf(hwnd_), files_.OpenRequest());
  if (chosen) OpenFile(WideFromUtf8(*chosen));
}

bool MainFrame::OpenFile(const std::wstring& path) {
  files_.RecordingOpened(SessionPath(path));
  HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  OpenUi ui(*this);
  OpenOptions options;
  options.RegularFilesOnly = true;
  options.BeforeScan = [this] { StopAllSound(); };  // a sound may read the old buffer
  // Read block by block and not kept: the sound is read from the file as
  // it is played, so that a recording of hours costs only its tables.
  auto input = std::make_unique<RecordingInput>(ContainerHeaderComplete);
  const OpenResult opened = OpenRecordingFile(SessionPath(path), *input, session_, ui, options);
  SetCursor(old);
  if (opened.Outcome == OpenOutcome::Unreadable) {
    services_.messages.ShowError(HandleOf(hwnd_), opened.Error);
    return false;
  }
  if (opened.Outcome == OpenOutcome::FileChanged) {
    // Cut or rewritten while it was scanned: what was read cannot be
    // trusted, and the old recording is gone already.
    session_.Close();
    services_.messages.ShowError(HandleOf(hwnd_), opened.Error);
  } else {
    session_.PlayFrom(std::make_unique<FileSoundBytes>(std::move(input)));
  }
  recordingOpen_ =
      opened.Outcome != OpenOutcome::Refused && opened.Outcome != OpenOutcome::FileChanged;
  grid_.Refresh();
  records_->Grid().Refresh();
  ApplyLogGridSizes();
  ShowSessionTexts();
  TimelineSource source;
  source.Envelope = &session_.Envelope();
  source.Logs = {session_.Logs(), static_cast<size_t>(session_.LogCount())};
  source.Shown = session_.ShownLogs();
  source.Records = {&session_.RawData(0), static_cast<size_t>(session_.RawCount())};
  timeline_->SetRecording(source);
  GridSelectionChanged();
  UpdateActions();
  SetFocus(grid_.Window());  // the new logs are what the user turns to
  // Read without a fault, yet nothing in it: said once the open is over.
  if (opened.Outcome == OpenOutcome::Completed && session_.RawCount() == 0)
    services_.messages.ShowMessage(HandleOf(hwnd_), kNoRecordsMessage);
  return true;
}

void MainFrame::OnClose() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

void MainFrame::OnShowRecords() { records_->Show(); }

void MainFrame::OnPlayWholeRecording() {
  // Through the play state like a log, so that STOP and the progress bar
  // serve the whole recording too. It plays where it lies in the session's
  // view, brought from the file a few seconds ahead as it plays.
  records_->StopSound();
  services_.player.Stop();
  const int64_t start = session_.Envelope().DataStart();
  const int64_t end = start + 2 * session_.Envelope().SampleCount() + 2;
  const std::optional<RecordingSession::SoundStretch> stretch =
      session_.StartSoundStretch(start, end, 1.0);
  if (stretch) {
    playback_->Start(stretch->Image, stretch->Size, stretch->N);
  } else if (session_.SoundError().empty()) {
    // Read whole (an empty file): it is all in memory already.
    playback_->Start(session_.WavStream().data(), session_.WavStream().size(),
                     session_.WholeRecordingBytes());
  } else {
    playback_->PlayStop();
    ShowSoundError();
  }
}

void MainFrame::ShowSoundError() {
  services_.messages.ShowError(HandleOf(hwnd_), session_.SoundError());
}

void MainFrame::OnPlayStop() {
  if (playback_->Playing())
    playback_->PlayStop();
  else
    PlayStart();
}

void MainFrame::PlayStart() {
  if (session_.LogCount() == 0) return;
  services_.player.Stop();  // before the image it may be reading is rebuilt
  records_->StopSound();
  const std::optional<int64_t> n =
      session_.LogSegment(grid_.SelectionTop(), grid_.SelectionBottom());
  if (!n) return;
  playback_->Start(session_.PartWavStream().data(), session_.PartWavStream().size(), *n);
  if (!session_.SoundError().empty()) ShowSoundError();  // the file changed since the open
}

void MainFrame::StopAllSound() {
  playback_->PlayStop();
  records_->StopSound();
}

void MainFrame::OnExport() {
  files_.Export(HandleOf(hwnd_));
  ShowStatus();
}

void MainFrame::OnSaveAs() {
  files_.SaveAs(HandleOf(hwnd_), Utf8FromWide(WindowText(Control(kIdRenameEdit))));
  ShowStatus();
}

void MainFrame::OnRename() {
  const std::optional<std::string> said =
      files_.Rename(HandleOf(hwnd_), Utf8FromWide(WindowText(Control(kIdRenameEdit))));
  if (!said) return;
  // The file's new name; the edit keeps what the user typed.
  SetWindowTextW(Control(kIdFileName), ShownPath(session_.FileName()).c_str());
  FitLabel(Control(kIdFileName));
  ShowStatus();
}

void MainFrame::OnSaveAudio() {
  // The image PLAY would play is rebuilt: no sound may read it meanwhile.
  StopAllSound();
  files_.SaveAudio(HandleOf(hwnd_), grid_.SelectionTop(), grid_.SelectionBottom());
  ShowStatus();
}

void MainFrame::OnSaveLabels() {
  files_.SaveLabels(HandleOf(hwnd_));
  ShowStatus();
}

void MainFrame::ShowStatus() {
  SetWindowTextW(Control(kIdStatus), WideFromUtf8(files_.Status()).c_str());
}

void MainFrame::OnAllModes(bool on) {
  // One refresh for the nine boxes: the program sets them without clicks.
  refreshing_ = true;
  for (int box = 0; box < kModeFilterCount; ++box) SetChecked(kIdModeFirst + box, on);
  refreshing_ = false;
  RefreshShownLogs();
}

void MainFrame::OnEditNameKey() {
  SetFocus(Control(kIdRenameEdit));
  SendMessageW(Control(kIdRenameEdit), EM_SETSEL, 0, -1);
}

void MainFrame::OnFindFreqKey() {
  if (Checked(kIdFreqAll)) {
    SetChecked(kIdFreqAll, false);
    EnableWindow(Control(kIdFreqEdit), TRUE);
    RefreshShownLogs();
  }
  SetFocus(Control(kIdFreqEdit));
  SendMessageW(Control(kIdFreqEdit), EM_SETSEL, 0, -1);
}

void MainFrame::RefreshShownLogs() {
  if (refreshing_) return;
  const int selected = SelectedLog();
  ReadFilterControls();
  session_.RefreshShownLogs();
  grid_.Refresh();
  SelectLog(selected);
  SetWindowTextW(Control(kIdCount), WideFromLatin1(session_.CountText()).c_str());
  FitLabel(Control(kIdCount));
  timeline_->SetShownLogs(session_.ShownLogs());
  GridSelectionChanged();
  UpdateActions();
}

std::wstring MainFrame::LogText(int log) const {
  // The row's texts, two spaces apart, as the grid shows them.
  const int row = session_.RowOfLog(log);
  std::wstring text;
  if (row == 0) return text;
  for (const std::string& cell : session_.LogRows().RowTexts(row - 1)) {
    if (cell.empty()) continue;
    if (!text.empty()) text += L"  ";
    text += WideFromLatin1(cell);
  }
  return text;
}

int MainFrame::SelectedLog() const { return session_.LogAtRow(grid_.SelectionTop()); }

void MainFrame::SelectLog(int log) {
  // A refresh keeps the row number; the user means the log. A log the
  // filter hides gives way to the first shown row.
  if (session_.ShownLogCount() == 0) return;
  const int row = std::max(session_.RowOfLog(log), 1);
  grid_.SetSelection(row, row);
}

void MainFrame::UpdateActions() {
  if (!records_) return;
  EnableWindow(Control(kIdExport), recordingOpen_);
  EnableWindow(Control(kIdSaveAs), recordingOpen_);
  EnableWindow(Control(kIdSaveAudio), recordingOpen_ && SelectedLog() >= 0);
  EnableWindow(Control(kIdLabels), recordingOpen_);
  // No name, nothing to rename to.
  EnableWindow(Control(kIdRename),
               recordingOpen_ && GetWindowTextLengthW(Control(kIdRenameEdit)) > 0);
  // PLAY stops a sound whatever is selected; it starts one only from a row
  // that shows a log.
  EnableWindow(Control(kIdPlay), playback_->Playing() || SelectedLog() >= 0);
  if (playback_->Playing()) SetTimer(hwnd_, kPlayheadTimerId, 40, nullptr);
  records_->SetRecordingOpen(recordingOpen_);
}

void MainFrame::ApplyLogGridSizes() {
  grid_.FitColumns(kLogGridWidthSamples, static_cast<int>(kLogGridRowHeightFactor * 100), 0);
}

void MainFrame::ReadFilterControls() {
  LogFilter f;
  for (int box = 0; box < kModeFilterCount; ++box) f.Mode[box] = Checked(kIdModeFirst + box);
  f.FreqAll = Checked(kIdFreqAll);
  f.FreqText = Latin1FromWide(WindowText(Control(kIdFreqEdit)), f.FreqTextUnmatchable);
  f.CodeAll = Checked(kIdCodeAll);
  f.CodeText = Latin1FromWide(WindowText(Control(kIdCodeEdit)), f.CodeTextUnmatchable);
  session_.SetFilter(f);
}

void MainFrame::ShowSessionTexts() {
  const std::wstring name =
      session_.FileName().empty() ? std::wstring(L"     ") : ShownPath(session_.FileName());
  SetWindowTextW(Control(kIdFileName), name.c_str());
  FitLabel(Control(kIdFileName));
  SetWindowTextW(Control(kIdCount), WideFromLatin1(session_.CountText()).c_str());
  FitLabel(Control(kIdCount));
  SetWindowTextW(Control(kIdRenameEdit), WideFromUtf8(session_.SuggestedName()).c_str());
  records_->ShowSessionTexts();
  ShowStatus();
}

void MainFrame::GridSelectionChanged() {
  std::vector<int> logs;
  const int top = std::max(grid_.SelectionTop(), 1);
  const int bottom = std::min(grid_.SelectionBottom(), session_.ShownLogCount());
  for (int row = top; row <= bottom; ++row) logs.push_back(session_.LogAtRow(row));
  if (!logs.empty() && timeline_->View().Zoomed()) {
    int64_t first = 0, end = 0;
    LogSamples(session_.LogInfo(logs.front()), session_.Envelope().DataStart(), first, end);
    timeline_->SetView(timeline_->View().Showing(first, end));
  }
  timeline_->SetSelectedLogs(std::move(logs));
}

void MainFrame::UpdatePlayhead() {
  const std::optional<SoundProgress> progress = services_.player.Progress();
  std::optional<int64_t> sample;
  if (progress && progress->Image) {
    const int64_t dataStart = session_.Envelope().DataStart();
    if (progress->Image == session_.WavStream().data()) {
      sample = PlayedSample(dataStart, dataStart, progress->PlayedMicroseconds);
      // The whole recording plays from the file: the next seconds are
      // brought in, those well behind let go.
      if (!session_.KeepSoundAhead(progress->PlayedMicroseconds)) {
        StopAllSound();
        ShowSoundError();
        sample.reset();
      }
    } else if (progress->Image == session_.PartWavStream().data())
      sample = PlayedSample(session_.PartWavStart(), dataStart, progress->PlayedMicroseconds);
  }
  timeline_->SetPlayhead(sample);
  if (!progress) KillTimer(hwnd_, kPlayheadTimerId);
}

void MainFrame::SetChecked(int id, bool on) {
  SendMessageW(Control(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MainFrame::Checked(int id) const {
  return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainFrame::ClickIfEnabled(int id) {
  // Keys act through their buttons, so that a disabled button's key does
  // nothing either.
  if (IsWindowEnabled(Control(id))) OnCommand(id, BN_CLICKED);
}

}  // namespace mv::win
