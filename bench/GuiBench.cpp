// The main window, offscreen, with the file dialog's answer injected:
//
// - the open action, from the click on OPEN FILE to the refreshed and
//   repainted grid, on a 60-minute recording of about 20,000 records,
//   against `cat FILE > /dev/null` in the same iteration (goal: 2x; the
//   window holds the whole recording in memory, one copy more than cat);
// - one filter refresh (a keystroke in the FREQUENCY edit) with 2,001 logs
//   in the table, all of them shown (goal: under 2 ms), without and with
//   the repaint of the grid that follows it;
// - the share of the open action spent on the timeline's sample envelope:
//   the same open with and without it, alternately (goal: at most 10 %);
// - the repaint of the timeline strip with 2,001 bars, laid out anew as
//   after a filter change (goal: under 5 ms);
// - the same refresh and repaint with a recording read whole (READ WHOLE)
//   of 10,000 logs and 120,000 records (goals: under 2 ms and 5 ms).
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>

#include "BenchSupport.h"
#include "app/qt/MainWindow.h"
#include "platform/qt/TextGrid.h"
#include "recgen/RecordBytes.h"
#include "recgen/RecordingBuilder.h"
#include "testing/FakeFileDialogs.h"
#include "testing/FakeMessages.h"
#include "testing/sound/FakeSoundPlayer.h"
#include "timeline/qt/TimelineStrip.h"

namespace {

using namespace mv::bench;
using Clock = std::chrono::steady_clock;

struct Window {
  mv::FakeFileDialogs dialogs;
  mv::FakeMessages messages;
  mv::FakeSoundPlayer player;
  mv::MainWindow form{mv::UiServices{dialogs, messages, player}};

  Window() {
    form.show();
    QApplication::processEvents();
  }
  // The click on OPEN FILE and everything it sets off, paint included.
  void Open(const std::string& path) {
    dialogs.QueueAnswer(path);
    form.Controls().OpenButton->click();
    QApplication::processEvents();
  }
};

void BM_GuiOpenVsCat(benchmark::State& state) {
  const std::string path = Recording("rec60-20k.wav");
  const double bytes = static_cast<double>(FileSize(path));
  Window w;
  TimeCat(path);  // warm the cache
  w.Open(path);   // and the window: the next opens replace a recording
  std::vector<double> cat, open;
  for (auto _ : state) {
    cat.push_back(TimeCat(path));
    const auto t0 = Clock::now();
    w.Open(path);
    open.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    state.SetIterationTime(open.back());
  }
  const double catS = Median(cat), openS = Median(open);
  state.counters["cat_ms"] = catS * 1e3;
  state.counters["open_ms"] = openS * 1e3;
  state.counters["ratio"] = openS / catS;
  state.counters["open_MB/s"] = bytes / openS / 1e6;
  state.counters["records"] = w.form.Session().RawCount();
  state.counters["logs"] = w.form.Session().LogCount();
}
BENCHMARK(BM_GuiOpenVsCat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The open action with the envelope the window keeps for its timeline and
// without it, one after the other in every iteration; the share is what
// the envelope adds, against the open with it. The open runs on one thread,
// so its processor time (the read's copy in the kernel included) is given
// too: on a machine shared with other work it varies far less than the
// wall time.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_GuiOpenEnvelopeShare(benchmark::State& state) {
  const std::string path = Recording("rec60-20k.wav");
  Window w;
  TimeCat(path);
  w.Open(path);
  std::vector<double> with, without, withCpu, withoutCpu;
  for (auto _ : state) {
    for (const bool keep : {true, false}) {
      w.form.Session().KeepSampleEnvelope(keep);
      const double c0 = ThreadCpuSeconds();
      const auto t0 = Clock::now();
      w.Open(path);
      (keep ? with : without).push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      (keep ? withCpu : withoutCpu).push_back(ThreadCpuSeconds() - c0);
    }
    state.SetIterationTime(with.back());
  }
  w.form.Session().KeepSampleEnvelope(true);
  const double withS = Median(with), withoutS = Median(without);
  const double withC = Median(withCpu), withoutC = Median(withoutCpu);
  state.counters["with_ms"] = withS * 1e3;
  state.counters["without_ms"] = withoutS * 1e3;
  state.counters["share"] = (withS - withoutS) / withS;
  state.counters["with_cpu_ms"] = withC * 1e3;
  state.counters["without_cpu_ms"] = withoutC * 1e3;
  state.counters["share_cpu"] = (withC - withoutC) / withC;
}
BENCHMARK(BM_GuiOpenEnvelopeShare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

// 2,001 receptions, each its own log: alternating frequencies keep them
// from being joined, 0.56 s each keeps them from being dropped. Modes and
// tone texts vary as on the air.
std::vector<uint8_t> ManyLogsRecording(int logs, int extraRecords) {
  mv::RecordingBuilder b;
  const uint32_t kinds[][3] = {{mv::busy::kNoise, mv::mode::kNfm, 0},
                               {mv::busy::kDstar, 0, mv::mode::kDstar},
                               {mv::busy::kDmrSlot2, 0, mv::mode::kDmr},
                               {mv::busy::kTetraTc, 0, mv::mode::kTetraTc},
                               {mv::busy::kP25, 0, mv::mode::kP25},
                               {mv::busy::kNoise, mv::mode::kAm, 0},
                               {mv::busy::kCtcss | mv::busy::kNoise, mv::mode::kNfm, 0}};
  constexpr int64_t kLength = 21504;  // samples: 0.56 s
  constexpr int64_t kGap = 400;
  int64_t at = 1000;
  const std::string extra = mv::HuzuiRecordBytes('6', "");
  for (int i = 0; i < logs; ++i) {
    mv::ReceptionOptions r;
    r.StartSample = at;
    r.LengthSamples = kLength;
    r.IntervalSamples = kLength * 2;  // one busy record, then the idle one
    r.Fields.Freq = 145000000 + (i % 400) * 1250;
    r.Fields.Level = -500 - i % 400;
    r.Fields.Busy = kinds[i % 7][0];
    r.Fields.ModeA = static_cast<uint8_t>(kinds[i % 7][1]);
    r.Fields.ModeB = static_cast<uint8_t>(kinds[i % 7][2]);
    b.PlaceReception(r);
    if (i % 7 == 6) b.PlaceRecord(at + 2000, mv::D3RecordBytes(0, "088.5"));
    for (int k = 0; k < extraRecords; ++k) b.PlaceRecord(at + 3000 + 41 * k, extra);
    at += kLength + kGap;
  }
  b.SetSampleCount(at + 1000);
  return b.Build();
}

struct ManyLogsWindow {
  QTemporaryDir dir;
  Window w;
  int logs;
  // Past the log table, READ WHOLE is ticked first.
  ManyLogsWindow(int logCount, int extraRecords) : logs(logCount) {
    const std::string path = dir.filePath(QStringLiteral("many-logs.wav")).toStdString();
    const std::vector<uint8_t> bytes = ManyLogsRecording(logCount, extraRecords);
    w.form.SetReadWhole(logCount > mv::kLogCapacity);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    w.Open(path);
    w.form.Controls().FreqAllCheckBox->setChecked(false);  // the edit now filters
  }
};

// Alternates "14" and "145": each keystroke is a full refresh that shows
// every one of the 2,001 logs.
// Built once, on first use (the benchmark calls FilterRefresh repeatedly),
// and gone before the application object.
std::unique_ptr<ManyLogsWindow> manyLogs, wholeLogs;

ManyLogsWindow& LogsWindow(bool whole) {
  if (whole) {
    if (!wholeLogs) wholeLogs = std::make_unique<ManyLogsWindow>(10000, 10);
    return *wholeLogs;
  }
  if (!manyLogs) manyLogs = std::make_unique<ManyLogsWindow>(mv::kLogCapacity, 0);
  return *manyLogs;
}

void FilterRefresh(benchmark::State& state, bool paint, bool whole) {
  ManyLogsWindow& m = LogsWindow(whole);
  QLineEdit& edit = *m.w.form.Controls().FreqEdit;
  const mv::RecordingSession& s = m.w.form.Session();
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    edit.setText(longer ? QStringLiteral("145") : QStringLiteral("14"));
    if (paint) m.w.form.Controls().LogGrid->viewport()->repaint();
  }
  if (s.LogCount() != m.logs || s.ShownLogCount() != m.logs)
    state.SkipWithError("the window does not show every log");
  state.counters["logs"] = s.LogCount();
  state.counters["shown"] = s.ShownLogCount();
  state.counters["records"] = s.RawCount();
}
BENCHMARK_CAPTURE(FilterRefresh, handler, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterRefresh, handler_and_paint, true, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterRefresh, whole_10000_logs, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FilterRefresh, whole_10000_logs_and_paint, true, true)
    ->Unit(benchmark::kMicrosecond);

// The strip of the same window repainted with all 2,001 bars, laid out
// anew each time as after a filter change.
void TimelineRepaint(benchmark::State& state, bool whole) {
  ManyLogsWindow& m = LogsWindow(whole);
  mv::MainWindow& form = m.w.form;
  mv::TimelineStrip& strip = *form.Controls().Timeline;
  const std::vector<int> shown = form.Session().ShownLogs();
  for (auto _ : state) {
    strip.SetShownLogs(shown);
    strip.repaint();
  }
  if (strip.Scene().Bars.size() != static_cast<size_t>(m.logs))
    state.SkipWithError("the strip does not show every log");
  state.counters["bars"] = static_cast<double>(strip.Scene().Bars.size());
  state.counters["width"] = strip.width();
}
BENCHMARK_CAPTURE(TimelineRepaint, table, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TimelineRepaint, whole_10000_logs, true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  manyLogs.reset();
  wholeLogs.reset();
  return 0;
}
