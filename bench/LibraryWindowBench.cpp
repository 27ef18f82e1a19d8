// The library window over a million matching logs, offscreen: what one
// MODE click costs (the count, the first batch of keys, the rows shown),
// how much memory the window holds with all of them matching, and what
// scrolling to the very end and sorting by a column cost.
//
// The million-log library is MillionLogLibrary.h's, shared with
// library_bench. The memory counters are the process's, read from
// /proc/self/status: its peak is reset (clear_refs) once the library is
// made and before the window is, so that it is the window's alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "MillionLogLibrary.h"
#include "library/qt/LibraryListener.h"
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
#include "platform/sound/SoundPlayer.h"
#include "view/RxModeTable.h"

namespace {

namespace fs = std::filesystem;
using namespace mv;
using namespace mv::bench;

// VmRSS or VmHWM of this process, in MiB.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024;
  return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A data folder whose library.db is the million-log library.
std::string DataFolder() {
  const std::string data = LibraryDir() + "/window-data";
  fs::create_directories(data);
  const fs::path link = data + "/library.db";
  if (!fs::is_symlink(link)) {
    fs::remove(link);
    fs::create_symlink(MillionLogLibrary(), link);
  }
  return data;
}

struct Window {
  Window() {
    const std::string data = DataFolder();
    ResetPeak();
    before = StatusMiB("VmRSS:");
    window = std::make_unique<LibraryWindow>(QString::fromStdString(data));
    window->resize(1100, 640);
    window->show();
    QApplication::processEvents();
  }
  const LibraryControls& C() const { return window->Controls(); }
  double before = 0;
  std::unique_ptr<LibraryWindow> window;
};

void Report(benchmark::State& state, const Window& w) {
  state.counters["rss_before_window_mb"] = w.before;
  state.counters["rss_mb"] = StatusMiB("VmRSS:");
  state.counters["peak_mb"] = StatusMiB("VmHWM:");
  state.counters["grid_rows"] = w.C().Grid->model()->rowCount();
  state.SetLabel(w.C().CountLabel->text().toStdString());
}

// One MODE click (DMR off, then on again: every log matches) and the
// window painted with its first rows.
void LibraryWindowModeClick(benchmark::State& state) {
  Window w;
  QCheckBox* dmr = w.C().ModeBoxes[kModeBoxDmr];
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    dmr->click();
    QApplication::processEvents();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!dmr->isChecked()) {
    dmr->click();
    QApplication::processEvents();
  }
  Report(state, w);
}
BENCHMARK(LibraryWindowModeClick)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Every row fetched: the grid scrolled to its end until nothing is left.
void LibraryWindowScrollToEnd(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    w.window->Refresh();
    QApplication::processEvents();
    QTableView* grid = w.C().Grid;
    while (grid->model()->canFetchMore({})) {
      grid->scrollToBottom();
      QApplication::processEvents();
    }
  }
  Report(state, w);
}
BENCHMARK(LibraryWindowScrollToEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

// A header click: sorted by LEVEL (no index: the whole million is read for
// each batch) and by FREQ. (its index).
void LibraryWindowSort(benchmark::State& state) {
  Window w;
  const int column = LibraryColumnOf(static_cast<LogGridColumn>(state.range(0)));
  for (auto _ : state) {
    w.C().Grid->sortByColumn(column, Qt::AscendingOrder);
    QApplication::processEvents();
    w.C().Grid->sortByColumn(-1, Qt::AscendingOrder);
    QApplication::processEvents();
  }
  Report(state, w);
}
BENCHMARK(LibraryWindowSort)
    ->Arg(kLogColLevel)
    ->Arg(kLogColFreq)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Listening through results: the gap between one log running out and the
// next one's sound handed to the player. The listener notices the end at
// its next tick (LibraryListener::kPollMs at most, the ear's share of the
// gap); what is measured here is the work from that tick to Play(), with
// the next log's image read ahead as in the window. Logs of 3 s in one
// recording file of plain samples.
class TimingPlayer : public SoundPlayer {
 public:
  void Play(const uint8_t* image, size_t) override {
    played = std::chrono::steady_clock::now();
    image_ = image;
  }
  void Stop() override { image_ = nullptr; }
  std::optional<SoundProgress> Progress() const override {
    if (!image_) return std::nullopt;
    return SoundProgress{image_, int64_t{1} << 40};  // always run out
  }
  std::chrono::steady_clock::time_point played;

 private:
  const uint8_t* image_ = nullptr;
};

void LibraryAutoAdvanceGap(benchmark::State& state) {
  constexpr int kLogs = 200;
  constexpr int64_t kLogBytes = 3 * 76800;
  const std::string file = LibraryDir() + "/advance.wav";
  {
    const uint32_t data = kLogs * kLogBytes;
    std::string wav = "RIFF    WAVEfmt ";
    const auto le32 = [&wav](uint32_t v) {
      for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    le32(16);
    wav += std::string("\x01\x00\x01\x00", 4);
    le32(38400);
    le32(76800);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    le32(data);
    wav.replace(4, 4, std::string(4, '\0'));
    wav.resize(wav.size() + data, '\0');
    std::ofstream(file, std::ios::binary) << wav;
  }
  std::vector<LibraryHit> hits(kLogs);
  for (int i = 0; i < kLogs; ++i) {
    hits[i].Path = file;
    hits[i].StartPos = 44 + i * kLogBytes;
    hits[i].EndPos = hits[i].StartPos + kLogBytes;
  }
  TimingPlayer player;
  LibraryListener::Rows rows;
  rows.Hit = [&](int row) { return &hits[static_cast<size_t>(row)]; };
  rows.Count = [] { return kLogs; };
  LibraryListener listener(player, rows);
  for (auto _ : state) {
    if (listener.Row() < 0 || listener.Row() >= kLogs - 1) listener.Play(0);
    const auto tick = std::chrono::steady_clock::now();
    listener.Poll();
    state.SetIterationTime(std::chrono::duration<double>(player.played - tick).count());
  }
  state.counters["poll_ms"] = LibraryListener::kPollMs;
}
BENCHMARK(LibraryAutoAdvanceGap)->UseManualTime()->Iterations(150)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
