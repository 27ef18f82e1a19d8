// The Windows windows' file actions and keys through the dialog and
// message seams: what they write, what they refuse and what they ask.
#include "app/win32/BeaconFrame.h"
#include "beacon/BeaconDetailsText.h"
#include "output/CsvText.h"
#include "support/BeyondLimits.h"
#include "sys/UserLocale.h"
#include "sys/WideText.h"
#include "tests/app/win32/Win32Fixture.h"

using mv::testing::BeyondLimits;

namespace mv::win::testing {
namespace {

// Widens a Latin-1 string into the user's charset, so the expected bytes match what the program
// writes for the session's CSV lines.
std::string Encoded(const std::string& latin1) { return EncodeForCharset(latin1, UserCharset()); }

// Both CSV buttons, EXPORT in the main window and Save this information in the records window,
// must ask a Save dialog with the CSV filter, the .csv extension and overwrite confirmation, then
// write the session's lines in the user's charset.
TEST_F(Win32Window, ExportAndSaveThisInformationWriteTheSessionsLines) {
  OpenDemo();
  RecordingSession& s = form->Session();
  RecordFrame& records = form->Records();
  struct Case {
    const char* what;
    HWND button;
    std::wstring name;
    std::string expected;
  };
  // Both names use kRecordsName, whose characters fit no single ANSI code page, so the chosen path
  // only survives if the program keeps it as wide text.
  const Case cases[] = {
      {"EXPORT", form->Control(kIdExport), kRecordsName + L"_logs.csv", Encoded(s.LogCsvLines())},
      {"Save this information", records.Control(kIdSaveList), kRecordsName + L".csv",
       Encoded(s.RecordCsvLines())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = dir / c.name;
    // The answer is queued before the click because the fake dialog hands it to the next request;
    // it is queued as UTF-8 and read back with WideFromUtf8.
    dialogs.QueueAnswer(Utf8FromWide(out.wstring()));
    Click(c.button);
    // Guards the back() calls below, which would be undefined on an empty list of calls.
    ASSERT_FALSE(dialogs.Calls().empty());
    const FileDialogRequest& asked = dialogs.Calls().back().request;
    EXPECT_EQ(dialogs.Calls().back().kind, FakeFileDialogs::Kind::Save);
    EXPECT_EQ(asked.filter, kCsvDialogFilter);
    EXPECT_EQ(asked.defaultExtension, ".csv");
    EXPECT_TRUE(asked.confirmOverwrite);
    // Slurp reads in binary mode, so the comparison is byte for byte with no newline translation.
    EXPECT_EQ(Slurp(out), c.expected);
  }
  // The text dialog offers the name chosen last, in either window.
  dialogs.QueueAnswer(Utf8FromWide((dir / L"again.csv").wstring()));
  // The last name was chosen in the records window, so the initial name offered here shows that
  // both windows share it.
  Click(kIdExport);
  EXPECT_EQ(WideFromUtf8(dialogs.Calls().back().request.initialFileName),
            (dir / (kRecordsName + L".csv")).wstring());
  // No case in this test may raise a message box.
  EXPECT_TRUE(messages.All().empty());
}

TEST_F(Win32Window, ListsNeverReplaceTheOpenRecordingAndAskBeforeAnotherOne) {
  const fs::path open = OpenDemo();
  const fs::path other = WriteDemo(L"other.wav");
  // Snapshots taken before any export let each case tell whether its target was overwritten by
  // comparing against the contents for that same path.
  const std::string before = Slurp(open), otherBefore = Slurp(other);
  struct Case {
    const char* what;
    fs::path target;
    int answers;  // -1 none asked, 0 no, 1 yes
    FakeMessages::Kind kind;
    std::wstring text;
    bool replaced;
  };
  const Case cases[] = {
      {"the open recording", open, -1, FakeMessages::Kind::Message,
       L"\"" + open.wstring() + L"\" is the open recording; it is not replaced.", false},
      {"another recording, no", other, 0, FakeMessages::Kind::Question,
       L"\"" + other.wstring() + L"\" is a recording. Replace it with the list?", false},
      {"another recording, yes", other, 1, FakeMessages::Kind::Question,
       L"\"" + other.wstring() + L"\" is a recording. Replace it with the list?", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so that the size check below counts only this case's message.
    messages.Clear();
    // Only the two question cases queue an answer; the open recording is refused without a
    // question, so an answer queued there would be left over for the next case.
    if (c.answers >= 0) messages.QueueAnswer(c.answers == 1);
    dialogs.QueueAnswer(Utf8FromWide(c.target.wstring()));
    Click(kIdExport);
    ASSERT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.All()[0].kind, c.kind);
    EXPECT_EQ(WideFromUtf8(messages.All()[0].text), c.text);
    const std::string now = Slurp(c.target);
    // The no case runs before the yes case, so otherBefore is still other.wav's content when the
    // yes case checks that it changed.
    EXPECT_EQ(now != (c.target == open ? before : otherBefore), c.replaced);
  }
  // After all three cases the open recording still holds its original bytes.
  EXPECT_EQ(Slurp(open), before);
}

TEST_F(Win32Window, SaveAsCopiesAndRenameNeverReplaces) {
  const fs::path open = OpenDemo();
  // Read before anything changes; it is both the expected initial file name of SAVE AS and the
  // later rename target.
  const std::wstring suggested = Text(kIdRenameEdit);
  const fs::path copy = dir / (kRecordsName + L".wav");
  dialogs.QueueAnswer(Utf8FromWide(copy.wstring()));
  Click(kIdSaveAs);
  const FileDialogRequest& asked = dialogs.Calls().back().request;
  EXPECT_EQ(asked.filter, kRecordingDialogFilter);
  EXPECT_EQ(asked.defaultExtension, ".wav");
  EXPECT_EQ(WideFromUtf8(asked.initialFileName), suggested);
  // The dialog starts in the open recording's folder, which is the test's own dir.
  EXPECT_EQ(fs::path(WideFromUtf8(asked.initialDirectory)), dir);
  // SAVE AS writes a byte-identical copy and leaves the open file in place.
  EXPECT_EQ(Slurp(copy), Slurp(open));
  // A name taken already: nothing is renamed, and the message says why.
  SetWindowTextW(form->Control(kIdRenameEdit), copy.filename().wstring().c_str());
  Click(kIdRename);
  ASSERT_EQ(messages.All().size(), 1u);
  // The title is checked exactly and the reason only by substring in the informative text.
  EXPECT_EQ(messages.All()[0].text, "Can not RENAME");
  EXPECT_NE(messages.All()[0].informative.find("already exists"), std::string::npos);
  EXPECT_TRUE(fs::exists(open));
  // The suggested name is free: Enter in the edit renames, and the window
  // and what is written later follow the new name.
  SetWindowTextW(form->Control(kIdRenameEdit), suggested.c_str());
  // Focus goes to the edit so that Enter, passed through PreTranslate, is taken as the edit's key.
  SetFocus(form->Control(kIdRenameEdit));
  Key(form->Control(kIdRenameEdit), VK_RETURN);
  EXPECT_FALSE(fs::exists(open));
  const fs::path renamed = dir / suggested;
  EXPECT_TRUE(fs::exists(renamed));
  // equivalent compares the files themselves, so a different spelling of the same path still
  // matches.
  EXPECT_TRUE(fs::equivalent(fs::path(WideFromUtf8(form->Session().FileName())), renamed));
  EXPECT_NE(Text(kIdStatus).find(L"RENAME gave the recording the name"), std::wstring::npos);
  // An empty name leaves nothing to rename to.
  SetWindowTextW(form->Control(kIdRenameEdit), L"");
  // Pump delivers the edit's change notification before the enabled state is read.
  Pump();
  EXPECT_FALSE(IsWindowEnabled(form->Control(kIdRename)));
}

TEST_F(Win32Window, OpenTellsWhatTheFileIs) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring message;  // empty: none
    bool opened;
  };
  // Both cases still expect OpenFile to succeed; only the message differs. An empty bytes field
  // stands for the silent WAV built below.
  const Case cases[] = {
      {"not a recording", "not a wav file at all", L"Invalid file.", true},
      {"a WAV without records", "",
       L"No records: this file does not seem to come from the receiver", true},
  };
  // A WAV of a second of silence, 16-bit mono at 38400 per second.
  std::string silent =
      std::string("RIFF") + std::string("\x24\x58\x01\x00", 4) + "WAVEfmt " +
      std::string("\x10\0\0\0\x01\0\x01\0\x00\x96\0\0\x00\x2c\x01\0\x02\0\x10\0", 20) + "data" +
      std::string("\x00\x2c\x01\x00", 4) + std::string(76800, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    // Every case writes the same path; trunc drops the previous case's bytes.
    const fs::path path = dir / (kForeign + L".wav");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (c.bytes.empty())
      out.write(reinterpret_cast<const char*>(silent.data()),
                static_cast<std::streamsize>(silent.size()));
    else
      out << c.bytes;
    // Closing flushes the file before OpenFile reads it.
    out.close();
    EXPECT_EQ(form->OpenFile(path.wstring()), c.opened);
    if (c.message.empty()) continue;
    ASSERT_FALSE(messages.All().empty());
    EXPECT_EQ(WideFromUtf8(messages.All().front().text), c.message);
  }
  messages.Clear();
  // A missing file fails to open and raises exactly one Error message.
  EXPECT_FALSE(form->OpenFile((dir / L"missing.wav").wstring()));
  ASSERT_EQ(messages.All().size(), 1u);
  EXPECT_EQ(messages.All()[0].kind, FakeMessages::Kind::Error);
}

// Past the log table's 2,001 entries: the message says how many were left
// out and how to read it all; READ WHOLE (here by its key) then reads
// every reception at the next open.
TEST_F(Win32Window, ReadWholeReadsPastTheTablesAndTheMessageSaysHow) {
  // 2,100 logs is more than the log table's 2,001 entries, so a normal open must leave some out.
  const BeyondLimits rec(2100, 0);
  const fs::path path = dir / L"long.wav";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(rec.bytes.data()),
             static_cast<std::streamsize>(rec.bytes.size()));
  // READ WHOLE must start off, so the two key presses below mean on and then off.
  ASSERT_FALSE(form->ReadWhole());
  messages.Clear();
  ASSERT_TRUE(form->OpenFile(path.wstring()));
  // Fewer than all 2,100 logs were kept.
  EXPECT_LT(form->Session().LogCount(), 2100);
  ASSERT_EQ(messages.All().size(), 1u);
  EXPECT_NE(messages.All()[0].text.find("logs were left out: the log table is full"),
            std::string::npos);
  EXPECT_NE(messages.All()[0].informative.find(
                "Tick READ WHOLE (Ctrl+Shift+W) and open the recording again"),
            std::string::npos);

  // Ctrl+Shift+W toggles READ WHOLE; plain Ctrl+W hides the window, so Shift is what tells the two
  // keys apart.
  Key(form->Control(kIdLogGrid), 'W', true, true);
  EXPECT_TRUE(form->ReadWhole());
  messages.Clear();
  ASSERT_TRUE(form->OpenFile(path.wstring()));
  // With READ WHOLE on, every log is read and no message is raised.
  EXPECT_EQ(form->Session().LogCount(), 2100);
  EXPECT_TRUE(messages.All().empty());
  // The same key turns it off again.
  Key(form->Control(kIdLogGrid), 'W', true, true);
  EXPECT_FALSE(form->ReadWhole());
}

TEST_F(Win32Window, KeysActAsOnLinux) {
  OpenDemo();
  HWND grid = form->Control(kIdLogGrid);
  struct Case {
    const char* what;
    UINT vk;
    bool ctrl, shift;
    std::function<bool()> happened;
  };
  // Number of dialog calls already judged; each check requires exactly one new call since the
  // previous check.
  size_t asked = 0;
  const auto dialogAsked = [&](bool save, const char* filter) {
    // save and filter are copied per case while asked is captured by reference, so every check
    // shares one counter.
    return [&, save, filter] {
      const bool ok = dialogs.Calls().size() == asked + 1 &&
                      (dialogs.Calls().back().kind == FakeFileDialogs::Kind::Save) == save &&
                      dialogs.Calls().back().request.filter == filter;
      // Updated even when the check fails, so a later key is judged only on its own call.
      asked = dialogs.Calls().size();
      return ok;
    };
  };
  const Case cases[] = {
      {"Ctrl+O", 'O', true, false, dialogAsked(false, kRecordingDialogFilter)},
      {"Ctrl+E", 'E', true, false, dialogAsked(true, kCsvDialogFilter)},
      {"Ctrl+Shift+S", 'S', true, true, dialogAsked(true, kRecordingDialogFilter)},
      {"F2", VK_F2, false, false, [&] { return GetFocus() == form->Control(kIdRenameEdit); }},
      {"Ctrl+F", 'F', true, false,
       [&] {
         // Ctrl+F must both focus the frequency edit and untick its ALL box, which keeps the edit
         // enabled.
         return GetFocus() == form->Control(kIdFreqEdit) &&
                SendMessageW(form->Control(kIdFreqAll), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
       }},
      {"Ctrl+R", 'R', true, false, [&] { return IsWindowVisible(form->Records().Window()) != 0; }},
      {"Ctrl+W", 'W', true, false, [&] { return !IsWindowVisible(form->Window()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Re-shown each time because Ctrl+W hides the main window; Ctrl+W is the last case, so nothing
    // runs while the window is hidden.
    ShowWindow(form->Window(), SW_SHOW);
    // Each key is pressed with the grid focused, as a user would press it.
    SetFocus(grid);
    Key(grid, c.vk, c.ctrl, c.shift);
    EXPECT_TRUE(c.happened());
  }
}

TEST_F(Win32Window, RecordWindowShowsTheRecordsAndPlaysTheSelection) {
  OpenDemo();
  RecordingSession& s = form->Session();
  RecordFrame& records = form->Records();
  EXPECT_EQ(Text(records.Window()), L"List of embedded information");
  const std::pair<int, const wchar_t*> captions[] = {{kIdSaveList, L"Save this information"},
                                                     {kIdPlaySelection, L"Play the selection"},
                                                     {kIdSavePositions, L"Save positions"}};
  for (const auto& [id, caption] : captions) EXPECT_EQ(Text(records.Control(id)), caption);
  EXPECT_EQ(Text(records.Control(kIdWavSize)), WideFromLatin1(s.WavSizeText()));
  EXPECT_EQ(Text(records.Control(kIdRawCount)), WideFromLatin1(s.RecordCountText()));
  const TableRows& rows = s.RecordRows();
  HWND list = records.Control(kIdRecordGrid);
  ASSERT_EQ(ListView_GetItemCount(list), rows.RowCount());
  for (int c = 0; c < rows.ColumnCount(); ++c)
    EXPECT_EQ(ColumnTitle(list, c), WideFromLatin1(rows.Title(c)));
  // Every seventh row is sampled to keep the check short.
  for (int r = 0; r < rows.RowCount(); r += 7) {
    const std::vector<std::string> cells = rows.RowTexts(r);
    for (int c = 0; c < rows.ColumnCount(); ++c)
      EXPECT_EQ(ItemText(list, r, c), WideFromLatin1(cells[static_cast<size_t>(c)]))
          << r << "," << c;
  }
  // Rows 2 to 40 play from the first selected record to the last; the
  // line above the button then says how long.
  records.Grid().SetSelection(2, 40);
  form->OnShowRecords();
  // The records window is shown before Space is sent to its list.
  Key(list, VK_SPACE);
  EXPECT_EQ(player.PlayCount(), 1);
  EXPECT_EQ(player.LastAddress(), s.PartWavStream().data());
  // The status uses n * 10 / 768 with integer division: for example, n = 7680 gives 100 ms, and n
  // = 7700 also gives 100.
  const int64_t n = s.RecordSegment(2, 40);
  EXPECT_EQ(Text(records.Control(kIdPlaySelection)), L"Play the selection");
  EXPECT_EQ(Text(records.Control(kIdPlayStatus)),
            L"Selection: " + std::to_wstring(n * 10 / 768) + L" ms");
  // Esc stops the sound first, then closes the window.
  Key(list, VK_ESCAPE);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(IsWindowVisible(records.Window()));
  Key(list, VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(records.Window()));
}

TEST_F(Win32Window, EnterOnABeaconRowShowsItsPanelAndCopyPutsItOnTheClipboard) {
  // A two-minute demo, because only that length holds beacon messages.
  OpenDemo(2);
  RecordingSession& s = form->Session();
  RecordFrame& records = form->Records();
  int row = 0;
  // Record rows run from 1 to RawCount inclusive; the loop stops at the first row with a beacon,
  // since row is then non-zero.
  for (int r = 1; r <= s.RawCount() && row == 0; ++r)
    if (s.BeaconAt(r)) row = r;
  ASSERT_GT(row, 0) << "the demo holds a beacon message";
  form->OnShowRecords();
  records.Grid().SetSelection(row, row);
  SetFocus(records.Grid().Window());
  Key(records.Grid().Window(), VK_RETURN);
  ASSERT_NE(records.Beacon(), nullptr);
  BeaconFrame& panel = *records.Beacon();
  EXPECT_EQ(Text(panel.Window()), L"Beacon message");
  const BeaconDetails details = *s.BeaconAt(row);
  // Each field is a name/value pair shown in columns 0 and 1 of the panel.
  const auto fields = BeaconFieldList(details);
  ASSERT_EQ(panel.FieldCount(), static_cast<int>(fields.size()));
  for (int i = 0; i < panel.FieldCount(); ++i) {
    EXPECT_EQ(panel.FieldText(i, 0), WideFromUtf8(fields[static_cast<size_t>(i)].first));
    EXPECT_EQ(panel.FieldText(i, 1), WideFromUtf8(fields[static_cast<size_t>(i)].second));
  }
  Click(panel.Control(kIdBeaconCopy));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  // A null handle or a failed lock gives an empty string, so the final check fails instead of
  // reading through a null pointer.
  const auto* text = static_cast<const wchar_t*>(data ? GlobalLock(data) : nullptr);
  const std::wstring copied = text ? text : L"";
  // Unlocks only what was locked; the clipboard is always closed after a successful open.
  if (text) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, WideFromUtf8(BeaconSummaryText(details)));
}

}  // namespace
}  // namespace mv::win::testing
