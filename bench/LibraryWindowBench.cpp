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
#include "library/qt/LibraryLogModel.h"
#include "library/qt/LibraryWindow.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
