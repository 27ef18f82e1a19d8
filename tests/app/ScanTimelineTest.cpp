// moltravesco-scan --timeline: the picture of the demo recording, read back
// pixel by pixel against the logs the same reading finds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recgen/DemoRecording.h"
#include "session/RecordingSession.h"
#include "timeline/TimelineColours.h"
#include "view/LogFilter.h"

namespace fs = std::filesystem;
using namespace mv;

namespace {

struct NoUi : SessionUi {
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

class ScanTimeline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() /
                        ("mv-scan-timeline-" + std::to_string(::getpid())));
    fs::create_directories(*dir_);
    DemoOptions options;
    options.Minutes = 3;
    bytes_ = new std::vector<uint8_t>(BuildDemoRecording(options));
    std::ofstream out(*dir_ / "demo.wav", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes_->data()),
              static_cast<std::streamsize>(bytes_->size()));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete bytes_;
  }

  static int Scan(const std::string& args) {
    const std::string cmd = "cd '" + dir_->string() + "' && '" MV_SCAN_EXE "' " + args +
                            " demo.wav >/dev/null 2>stderr.txt";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The logs of the demo recording as the window reads them.
  static void Open(RecordingSession& session, const LogFilter& filter = {}) {
    NoUi ui;
    session.SetFilter(filter);
    session.OpenRecording("demo.wav", *bytes_, ui);
  }

  static inline fs::path* dir_ = nullptr;
  static inline std::vector<uint8_t>* bytes_ = nullptr;
};

constexpr int64_t kDataStart = 44;  // the demo's plain header

QRgb Rgb(uint32_t rgb) { return 0xFF000000u | rgb; }

// Checks the bars' row of `image`: the colour of each log in `shown` at
// the middle of its columns, the background in every column that is at
// least one column away from all of them.
void ExpectBars(const QImage& image, const RecordingSession& s, const std::vector<int>& shown,
                int64_t samples) {
  const double spp = static_cast<double>(samples) / image.width();
  const int y = 13;  // the middle of the bars' band
  std::vector<bool> near(static_cast<size_t>(image.width()), false);
  int checked = 0;
  for (const int i : shown) {
    const TLogInfo& log = s.LogInfo(i);
    const int x0 =
        static_cast<int>(std::floor(static_cast<double>(log.StartPos - kDataStart) / 2 / spp));
    const int x1 =
        static_cast<int>(std::floor(static_cast<double>(log.EndPos - kDataStart - 2) / 2 / spp));
    for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, image.width() - 1); ++x)
      near[static_cast<size_t>(x)] = true;
    // Where logs touch, the later one is drawn on top: check only a
    // column that no other shown log reaches.
    const int mid = (x0 + x1) / 2;
    bool alone = true;
    for (const int j : shown) {
      if (j == i) continue;
      const TLogInfo& o = s.LogInfo(j);
      const double a = static_cast<double>(o.StartPos - kDataStart) / 2 / spp;
      const double b = static_cast<double>(o.EndPos - kDataStart) / 2 / spp;
      alone &= !(mid >= std::floor(a) - 1 && mid <= b + 1);
    }
    if (!alone) continue;
    EXPECT_EQ(image.pixel(mid, y), Rgb(RxModeColour(log.RxMode)))
        << "log " << i << " at column " << mid;
    ++checked;
  }
  EXPECT_GT(checked, 0);
  int background = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (near[static_cast<size_t>(x)]) continue;
    EXPECT_EQ(image.pixel(x, y), Rgb(kStripBackground)) << "column " << x;
    ++background;
  }
  EXPECT_GT(background, 0);
}

}  // namespace

TEST_F(ScanTimeline, PictureHasTheRequestedSizeAndTheLogsBars) {
  ASSERT_EQ(Scan("--timeline strip.png --size 900x100"), 0);
  const QImage image(QString::fromStdString((*dir_ / "strip.png").string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(900, 100));

  RecordingSession s;
  Open(s);
  ASSERT_GT(s.ShownLogCount(), 3);
  std::vector<int> shown;
  for (int row = 1; row <= s.ShownLogCount(); ++row) shown.push_back(s.LogAtRow(row));
  const int64_t samples = (static_cast<int64_t>(bytes_->size()) - kDataStart) / 2;
  ExpectBars(image, s, shown, samples);
}

TEST_F(ScanTimeline, DefaultSizeAndFiltersApply) {
  ASSERT_EQ(Scan("--timeline strip.png --modes DMR,ANALOG"), 0);
  const QImage image(QString::fromStdString((*dir_ / "strip.png").string()));
  ASSERT_EQ(image.size(), QSize(1200, 120));

  LogFilter filter;
  for (bool& m : filter.Mode) m = false;
  filter.Mode[kModeBoxDmr] = filter.Mode[kModeBoxAnalog] = true;
  RecordingSession s;
  Open(s, filter);
  std::vector<int> shown;
  for (int row = 1; row <= s.ShownLogCount(); ++row) shown.push_back(s.LogAtRow(row));
  ASSERT_LT(shown.size(), static_cast<size_t>(s.LogCount()));  // some are filtered out
  const int64_t samples = (static_cast<int64_t>(bytes_->size()) - kDataStart) / 2;
  ExpectBars(image, s, shown, samples);
}

TEST_F(ScanTimeline, BadSizesAreRefused) {
  for (const char* size : {"0x100", "100", "100x", "x100", "100x0", "99999x100", "10x10x10"})
    EXPECT_EQ(Scan(std::string("--timeline strip.png --size ") + size), 2) << size;
  EXPECT_EQ(Scan("--size 100x100"), 2);  // without --timeline
}
