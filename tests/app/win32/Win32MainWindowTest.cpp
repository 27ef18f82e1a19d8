// The Windows main window driven by messages: its controls where the Linux
// program has them, the grid's texts those of the session's rows, the
// filters, keys, playing and the file actions through their seams.
#include <algorithm>

#include "app/win32/ControlFactory.h"
#include "app/win32/TimelineCanvas.h"
#include "app/win32/WinPlayback.h"
#include "output/CsvText.h"
#include "sys/UserLocale.h"
#include "sys/WideText.h"
#include "tests/app/win32/Win32Fixture.h"

namespace mv::win::testing {
namespace {

struct Place {
  int id;
  const wchar_t* caption;  // null: not checked
  RECT at;                 // left, top, right, bottom at 96 dpi
};

// The Linux program's places and captions (MainControls.cpp) for the
// client area at start, 971 x 644.
const Place kPlaces[] = {
    {kIdRenameEdit, L"", {536, 2, 844, 28}},
    {kIdSaveAs, L"SAVE AS ..", {536, 28, 626, 46}},
    {kIdRename, L"RENAME", {632, 28, 705, 46}},
    {kIdProgress, nullptr, {850, 5, 963, 17}},
    {kIdPlay, L"PLAY", {850, 17, 963, 42}},
    {kIdLogGrid, nullptr, {8, 48, 961, 399}},
    {kIdTimeline, nullptr, {8, 403, 961, 473}},
    {kIdModeGroup, L"MODE", {0, 480, 305, 641}},
    {ModeBoxId(kModeBoxAnalog), L"ANALOG", {16, 500, 97, 517}},
    {ModeBoxId(kModeBoxP25), L"P25", {16, 519, 97, 536}},
    {ModeBoxId(kModeBoxDStar), L"D-STAR", {16, 544, 97, 561}},
    {ModeBoxId(kModeBoxYaesu), L"YAESU", {16, 568, 97, 585}},
    {ModeBoxId(kModeBoxDcrNxdn), L"DCR/NXDN", {16, 592, 109, 609}},
    {ModeBoxId(kModeBoxDpmr), L"dPMR", {16, 616, 97, 633}},
    {ModeBoxId(kModeBoxAlinco), L"ALINCO", {103, 500, 184, 517}},
    {ModeBoxId(kModeBoxDmr), L"DMR", {103, 567, 184, 586}},
    {ModeBoxId(kModeBoxTetra), L"TETRA", {103, 616, 184, 633}},
    {kIdAllOn, L"ALL ON", {216, 576, 297, 601}},
    {kIdAllOff, L"ALL OFF", {216, 607, 297, 632}},
    {kIdFreqGroup, L"FREQUENCY", {320, 479, 537, 552}},
    {kIdFreqEdit, L"", {336, 513, 465, 539}},
    {kIdFreqAll, L"ALL", {476, 517, 526, 534}},
    {kIdCodeGroup, L"VARIOUS", {320, 559, 537, 641}},
    {kIdCodeEdit, L"", {336, 593, 465, 619}},
    {kIdCodeAll, L"ALL", {476, 597, 526, 614}},
    {kIdOpen, L"OPEN FILE", {824, 488, 921, 529}},
    {kIdExport, L"EXPORT", {824, 535, 921, 576}},
    {kIdClose, L"CLOSE", {824, 582, 921, 623}},
    {kIdFileName, L"     ", {8, 8, -1, -1}},
    {kIdCount, L"0 / 0 log(s)", {8, 24, -1, -1}},
    {kIdFreqSort, L"SORT", {336, 497, -1, -1}},
    {kIdCodeSort, L"SORT", {336, 577, -1, -1}},
    {kIdLevelCaution, L"dBm LEVEL IS APPROXIMATE", {-1, 30, -1, -1}},
};

void ExpectPlace(HWND parent, const Place& p, int dx, int dy, int dpi) {
  SCOPED_TRACE(p.id);
  const RECT r = ControlRect(parent, p.id);
  const auto at = [dpi](int v) { return Scaled(v, dpi); };
  if (p.at.left >= 0) {
    EXPECT_EQ(r.left, at(p.at.left + (p.at.left >= 536 ? dx : 0)));
  }
  const bool down = p.at.top >= 479 || p.id == kIdTimeline;  // keeps to the bottom
  EXPECT_EQ(r.top, at(p.at.top + (down ? dy : 0)));
  if (p.at.right >= 0) {
    const bool stretches = p.id == kIdLogGrid || p.id == kIdTimeline;
    EXPECT_EQ(r.right, at(p.at.right + dx * (stretches || p.at.left >= 536)));
    EXPECT_EQ(r.bottom, at(p.at.bottom + (down || p.id == kIdLogGrid ? dy : 0)));
  }
  if (p.caption) {
    EXPECT_EQ(WindowText(GetDlgItem(parent, p.id)), p.caption);
  }
}

TEST_F(Win32Window, ControlsStandWhereAndAsTheLinuxWindowHasThem) {
  EXPECT_EQ(Text(form->Window()), L"QUORVEL MOLTRAVESCO");
  for (const Place& p : kPlaces) ExpectPlace(form->Window(), p, 0, 0, form->Dpi());
  // A larger window: the right-hand controls keep to the right edge, the
  // bottom band to the bottom, the grid and the strip take the rest.
  const int dx = 200, dy = 100;
  RECT r{0, 0, Scaled(kMainClientWidth + dx, form->Dpi()),
         Scaled(kMainClientHeight + dy, form->Dpi())};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(form->Window(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(form->Window(), GWL_EXSTYLE)));
  SetWindowPos(form->Window(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  for (const Place& p : kPlaces) ExpectPlace(form->Window(), p, dx, dy, form->Dpi());
}

TEST_F(Win32Window, TabGoesThroughTheControlsInTheLinuxOrder) {
  // With a recording open every button is on; the filter edits are off
  // while their ALL boxes are ticked, and Tab passes them by.
  OpenDemo();
  const int order[] = {kIdFileName,  kIdCount,     kIdRenameEdit, kIdSaveAs,    kIdRename,
                       kIdPlay,      kIdLogGrid,   ModeBoxId(0),  ModeBoxId(1), ModeBoxId(2),
                       ModeBoxId(3), ModeBoxId(4), ModeBoxId(5),  ModeBoxId(6), ModeBoxId(7),
                       ModeBoxId(8), kIdAllOn,     kIdAllOff,     kIdFreqAll,   kIdCodeAll,
                       kIdSaveAudio, kIdLabels,    kIdReadWhole,  kIdOpen,      kIdExport,
                       kIdClose,     kIdFileName};
  HWND at = form->Control(order[0]);
  for (size_t i = 1; i < std::size(order); ++i) {
    at = GetNextDlgTabItem(form->Window(), at, FALSE);
    EXPECT_EQ(GetDlgCtrlID(at), order[i]) << "stop " << i;
  }
}

TEST_F(Win32Window, GridShowsTheSessionsRowsAndTitles) {
  OpenDemo();
  const TableRows& rows = form->Session().LogRows();
  HWND list = form->Control(kIdLogGrid);
  ASSERT_GT(rows.RowCount(), 5);
  ASSERT_EQ(ListView_GetItemCount(list), rows.RowCount());
  for (int c = 0; c < rows.ColumnCount(); ++c)
    EXPECT_EQ(ColumnTitle(list, c), WideFromLatin1(rows.Title(c)));
  for (int r = 0; r < rows.RowCount(); ++r) {
    const std::vector<std::string> cells = rows.RowTexts(r);
    for (int c = 0; c < rows.ColumnCount(); ++c)
      EXPECT_EQ(ItemText(list, r, c), WideFromLatin1(cells[static_cast<size_t>(c)]))
          << r << "," << c;
  }
  EXPECT_EQ(Text(kIdCount), WideFromLatin1(form->Session().CountText()));
  EXPECT_EQ(form->Grid().SelectionTop(), 1);  // a row is always selected
  // The file's name is shown whole, whatever its language.
  EXPECT_NE(Text(kIdFileName).find(kForeign + L"_1.wav"), std::wstring::npos);
  EXPECT_EQ(Text(kIdRenameEdit), WideFromUtf8(form->Session().SuggestedName()));
  EXPECT_EQ(Text(kIdRenameEdit).substr(0, 3), kForeign);
}

TEST_F(Win32Window, FiltersNarrowTheGridAsTheSessionDoes) {
  OpenDemo();
  RecordingSession& s = form->Session();
  const int all = s.LogCount();
  HWND list = form->Control(kIdLogGrid);
  struct Step {
    const char* what;
    std::function<void()> act;
    int expectedShown;  // -1: fewer than all, more than none
  };
  const Step steps[] = {
      {"ALL OFF", [&] { Click(kIdAllOff); }, 0},
      {"ALL ON", [&] { Click(kIdAllOn); }, all},
      {"one box off", [&] { Click(ModeBoxId(kModeBoxAnalog)); }, -1},
      {"ALL ON again", [&] { Click(kIdAllOn); }, all},
      {"a frequency typed",
       [&] {
         Key(form->Control(kIdLogGrid), 'F', true);  // Ctrl+F unticks ALL
         SetWindowTextW(form->Control(kIdFreqEdit), L"0446");
         Pump();
       },
       -1},
      {"a character no log holds",
       [&] {
         SetWindowTextW(form->Control(kIdFreqEdit), L"\u65E5");
         Pump();
       },
       0},
      {"ALL ticked again", [&] { Click(kIdFreqAll); }, all},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const int shown = s.ShownLogCount();
    if (step.expectedShown >= 0) {
      EXPECT_EQ(shown, step.expectedShown);
    } else {
      EXPECT_TRUE(shown > 0 && shown < all) << shown;
    }
    EXPECT_EQ(ListView_GetItemCount(list), shown);
    EXPECT_EQ(Text(kIdCount), WideFromLatin1(s.CountText()));
    if (shown > 0) {
      EXPECT_EQ(ItemText(list, 0, 0), WideFromLatin1(s.LogRows().RowTexts(0)[0]));
    }
  }
  EXPECT_EQ(Text(kIdCount), std::to_wstring(all) + L" / " + std::to_wstring(all) + L" log(s)");
}

TEST_F(Win32Window, PlayStopAndTheProgressFollowTheSound) {
  OpenDemo();
  RecordingSession& s = form->Session();
  Click(kIdPlay);
  EXPECT_EQ(player.PlayCount(), 1);
  EXPECT_EQ(player.LastAddress(), s.PartWavStream().data());
  EXPECT_EQ(Text(kIdPlay), L"STOP");
  HWND bar = form->Control(kIdProgress);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 1);
  SendMessageW(form->Window(), WM_TIMER, WinPlayback::kProgressTimer, 0);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 2);
  // The playhead stands where the player has got to.
  player.SetPlayedMicroseconds(500000);
  SendMessageW(form->Window(), WM_TIMER, 3, 0);
  EXPECT_TRUE(form->Timeline().Scene().PlayheadX.has_value());
  Click(kIdPlay);
  EXPECT_EQ(Text(kIdPlay), L"PLAY");
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
  // Space in the list plays as PLAY does; a click on the file name plays
  // the whole recording; Esc stops any sound; the end timer ends it.
  Key(form->Control(kIdLogGrid), VK_SPACE);
  EXPECT_EQ(Text(kIdPlay), L"STOP");
  Key(form->Control(kIdLogGrid), VK_ESCAPE);
  EXPECT_EQ(Text(kIdPlay), L"PLAY");
  Click(kIdFileName);
  EXPECT_EQ(player.LastAddress(), s.WavStream().data());
  EXPECT_EQ(Text(kIdPlay), L"STOP");
  SendMessageW(form->Window(), WM_TIMER, WinPlayback::kEndTimer, 0);
  EXPECT_EQ(Text(kIdPlay), L"PLAY");
  EXPECT_FALSE(player.IsPlaying());
}

// Nothing of the sound is kept once the recording is open: the whole
// recording plays from the file, brought in a few seconds ahead of what is
// heard; a file cut meanwhile is said, and the sound stops.
TEST_F(Win32Window, TheWholeRecordingIsReadFromTheFileAsItPlays) {
  const fs::path path = OpenDemo();
  const std::string bytes = Slurp(path);
  const ByteBuffer& view = form->Session().WavStream();
  ASSERT_EQ(view.size(), bytes.size());
  constexpr size_t kSecond = 76800, kData = 44;
  auto same = [&](size_t from, size_t to) {
    return std::equal(view.data() + from, view.data() + to,
                      reinterpret_cast<const uint8_t*>(bytes.data()) + from);
  };
  auto zeros = [&](size_t from, size_t to) {
    return std::all_of(view.data() + from, view.data() + to, [](uint8_t b) { return b == 0; });
  };
  EXPECT_TRUE(zeros(65536, view.size()));
  Click(kIdFileName);
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.LastAddress(), view.data());
  EXPECT_TRUE(same(0, kData + 10 * kSecond));
  EXPECT_TRUE(zeros(kData + 20 * kSecond, kData + 21 * kSecond));
  player.SetPlayedMicroseconds(25'000'000);
  SendMessageW(form->Window(), WM_TIMER, 3, 0);  // the playhead's tick
  EXPECT_TRUE(same(kData + 25 * kSecond, kData + 35 * kSecond));
  EXPECT_TRUE(zeros(kData + 8 * kSecond, kData + 9 * kSecond));  // heard long ago
  EXPECT_TRUE(messages.All().empty());

  fs::resize_file(path, kData + 30 * kSecond);
  player.SetPlayedMicroseconds(28'000'000);
  SendMessageW(form->Window(), WM_TIMER, 3, 0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(Text(kIdPlay), L"PLAY");
  ASSERT_EQ(messages.All().size(), 1u);
  EXPECT_EQ(messages.All()[0].kind, FakeMessages::Kind::Error);
  EXPECT_NE(messages.All()[0].text.find("the file changed while it was read"), std::string::npos);
}

TEST_F(Win32Window, TimelineBarsSelectAndPlayTheirLogs) {
  OpenDemo();
  TimelineCanvas& strip = form->Timeline();
  const TimelineScene& scene = strip.Scene();
  ASSERT_GE(scene.Bars.size(), 3u);
  const TimelineBar bar = scene.Bars[2];
  const LPARAM at = MAKELPARAM((bar.X0 + bar.X1) / 2, scene.Bands.Bars.Top + 1);
  // Resting on the bar, the tooltip tells the log's row.
  SendMessageW(strip.Window(), WM_MOUSEMOVE, 0, at);
  EXPECT_EQ(strip.TipLog(), bar.Log);
  const std::wstring tip = strip.LogText(bar.Log);
  const int row = form->Session().RowOfLog(bar.Log);
  EXPECT_EQ(tip.substr(0, ItemText(form->Control(kIdLogGrid), row - 1, 0).size()),
            ItemText(form->Control(kIdLogGrid), row - 1, 0));
  SendMessageW(strip.Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(strip.Window(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(form->Grid().SelectionTop(), form->Session().RowOfLog(bar.Log));
  ASSERT_EQ(strip.Scene().Selected.size(), 1u);
  EXPECT_EQ(strip.Scene().Selected[0].Log, bar.Log);
  SendMessageW(strip.Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  EXPECT_EQ(player.PlayCount(), 1);
  EXPECT_EQ(Text(kIdPlay), L"STOP");
}

}  // namespace
}  // namespace mv::win::testing
