// The open action over in-memory recordings: container checks, the record
// channel's framing, the beacon reorder, the closing record, the suggested
// name and the record list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/TextServices.h"
#include "rawview/RawGridText.h"
#include "recgen/DemoRecording.h"
#include "recgen/RecordingBuilder.h"
#include "session/RecordingSession.h"
#include "session/SessionFixture.h"
#include "support/GridRows.h"

using namespace mv;
using mv::testing::Event;
using mv::testing::FakeUi;
using mv::testing::Opened;

namespace {

// The data offset of a plain recording: the first sample's file offset.
constexpr int64_t kData = kPlainHeaderSize;

}  // namespace

TEST(RecordFraming, RunsThatAreAndAreNotRecords) {
  const std::string ev = Event(0);
  std::string evCrInside = ev;
  evCrInside[27] = 13;  // an ordinary byte inside the level field
  std::string evBadEnd = ev;
  evBadEnd[40] = 'x';
  struct Case {
    const char* name;
    std::string run;
    int unmarkAt;          // sample offset in the run to unmark, -1 none
    int wantRecords;       // scanned records (no closing record: busy 0)
    int64_t wantPosition;  // offset of the first record from the run's start
  };
  const std::string d9 = HuzuiRecordBytes('9', "");
  const Case cases[] = {
      {"event", ev, -1, 1, 0},
      {"unmarked inside", ev, 17, 0, 0},
      {"13 before the end is data", evCrInside, -1, 1, 0},
      {"wrong last byte", evBadEnd, -1, 0, 0},
      {"D0", "D0" + d9.substr(2), -1, 0, 0},
      {"DA", "DA" + d9.substr(2), -1, 0, 0},
      {"D9", d9, -1, 1, 0},
      {"X-- keeps the run's start", "X" + ev, -1, 1, 0},
      {"X, gap, --", "X?" + ev, 1, 1, 4},
      {"-D: the D is taken as a wrong second byte", "-" + d9, -1, 0, 0},
      {"x-D9", "x-" + d9, -1, 0, 0},
      {"xD-- loses the first dash to the D", "xD" + ev, -1, 0, 0},
      {"xD-, then --", "xD-" + ev, -1, 1, 0},
  };
  for (const Case& c : cases) {
    RecordingBuilder b;
    b.SetSampleCount(200);
    b.PlaceMarkedRun(10, c.run);
    if (c.unmarkAt >= 0) b.UnmarkSample(10 + c.unmarkAt);
    Opened o(b.Build());
    ASSERT_EQ(o.outcome, OpenOutcome::Completed) << c.name;
    ASSERT_EQ(o.s.RawCount(), c.wantRecords) << c.name;
    if (c.wantRecords) {
      EXPECT_EQ(o.s.RawData(0).Position, kData + 20 + c.wantPosition) << c.name;
    }
  }
}

TEST(RecordFraming, D9AndARecordEndingTheFile) {
  RecordingBuilder b;
  const std::string d9 = HuzuiRecordBytes('9', "");
  b.SetSampleCount(50 + 40);
  b.PlaceRecord(50, d9);  // the recording ends on its carriage return
  Opened o(b.Build());
  ASSERT_EQ(o.s.RawCount(), 1);
  EXPECT_EQ(o.s.RawData(0).DataType, 17465);
  EXPECT_EQ(o.s.RawData(0).Busy, kNoBusyWord);
  EXPECT_EQ(GridCell(o.s.RecordRows(), kRawColHeader, 1), "D9");
  EXPECT_EQ(GridCell(o.s.RecordRows(), kRawColBusy, 1), "");
}

TEST(BeaconReorder, MovesBeforeTheIdleRecordWithin164Bytes) {
  const std::string beacon = D4RecordBytes("8E37465E7E7FDFFABD83B783E0F66C");
  struct Case {
    uint32_t busy;
    int gapSamples;
    bool first;
    bool moved;
  };
  const Case cases[] = {
      {0, 82, false, true},
      {0, 83, false, false},
      {busy::kNoise, 82, false, false},
      {0, 82, true, false},
  };
  for (const Case& c : cases) {
    RecordingBuilder b;
    b.SetSampleCount(1000);
    if (!c.first) b.PlaceRecord(100, Event(c.busy));
    b.PlaceRecord(100 + c.gapSamples, beacon);
    Opened o(b.Build());
    const int beaconIndex = c.moved ? 0 : (c.first ? 0 : 1);
    EXPECT_EQ(o.s.RawData(beaconIndex).DataType, 0x4434) << c.gapSamples << " " << c.busy;
    EXPECT_EQ(GridCell(o.s.RecordRows(), kRawColHeader, beaconIndex + 1), "D4");
    if (!c.first) {
      EXPECT_EQ(GridCell(o.s.RecordRows(), kRawColHeader, 2 - beaconIndex), "--");
    }
  }
}

TEST(ClosingRecord, AtTheDeclaredEndFromTheLastBusyRecord) {
  RecordingBuilder b;
  b.SetSampleCount(384000 + 500);  // P + 768000 bytes with P at sample 500
  EventFields base;
  base.Hour = 12, base.Minute = 0, base.Second = 0;
  base.Freq = 145500000;
  base.Level = -805;
  b.PlaceRecord(100, Event(0));
  b.PlaceRecord(500 - 82, Event(busy::kNoise));
  b.PlaceRecord(500, EventRecordBytes(base));
  b.PlaceRecord(600, Event(0));  // idle records are not the base
  // RIFF size + 6 = P + 768000, P the base record's offset.
  const int64_t p = b.BytePosition(500);
  b.Faults().RiffSize = static_cast<uint32_t>(p + 768000 - 6);
  Opened o(b.Build());
  ASSERT_EQ(o.s.RawCount(), 5);
  const TRawInfo& closing = o.s.RawData(4);
  EXPECT_EQ(closing.Position, p + 768000);
  EXPECT_EQ(FormatDateTime("hh:nn:ss", closing.Time), "12:00:10");
  EXPECT_EQ(closing.Freq, 145500000);
  EXPECT_EQ(closing.Level, -805);
  EXPECT_EQ(closing.Busy, 0u);
  EXPECT_EQ(closing.Info1, "Wav END");
  EXPECT_EQ(closing.Info2, "NFM");  // from the mode bytes the last record left
  EXPECT_EQ(GridRowCount(o.s.RecordRows()), 6);
  EXPECT_EQ(o.s.RecordCountText(), "5");
}

TEST(ClosingRecord, NoneWithoutABusyEventRecord) {
  RecordingBuilder b;
  b.SetSampleCount(1000);
  b.PlaceRecord(10, Event(0));
  b.PlaceRecord(100, HuzuiRecordBytes('6', ""));
  Opened o(b.Build());
  EXPECT_EQ(o.s.RawCount(), 2);
}

TEST(OpenAction, RefusedContainers) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* wavSize;
  };
  RecordingBuilder good;
  good.SetSampleCount(100);
  auto with = [&](auto change) {
    RecordingBuilder b;
    b.SetSampleCount(100);
    change(b);
    return b.Build();
  };
  const Case cases[] = {
      {"empty file", {}, "00000008"},
      {"short", {'R', 'I', 'F', 'F', 1, 0, 0, 0}, "00000009"},
      {"not RIFF", with([](RecordingBuilder& b) { b.Faults().RiffId = "RIFX"; }), nullptr},
      {"not WAVE", with([](RecordingBuilder& b) { b.Faults().WaveId = "AVI "; }), nullptr},
      {"not fmt first", with([](RecordingBuilder& b) { b.Faults().FmtId = "LIST"; }), nullptr},
      {"no data chunk", with([](RecordingBuilder& b) { b.Faults().OmitDataChunk = true; }),
       nullptr},
      {"chunk past the end", with([](RecordingBuilder& b) { b.Faults().FmtSize = 100000; }),
       nullptr},
  };
  for (const Case& c : cases) {
    Opened o(c.bytes);
    EXPECT_EQ(o.outcome, OpenOutcome::Refused) << c.name;
    EXPECT_EQ(o.ui.messages, std::vector<std::string>{"Invalid file."}) << c.name;
    // The declared length; the builder declares the true one.
    const std::string wavSize = c.wavSize ? c.wavSize : IntToHex(c.bytes.size(), 8);
    EXPECT_EQ(o.s.WavSizeText(), wavSize) << c.name;
    EXPECT_EQ(o.s.RawCount(), 0);
    EXPECT_EQ(o.s.SuggestedName(), "");
    EXPECT_EQ(o.s.LogCount(), 0);
    EXPECT_EQ(o.s.CountText(), "0 / 0 log(s)");
  }
}

TEST(OpenAction, DataPastTheEndAndOddSizesScanWholeSamples) {
  RecordingBuilder b;
  b.SetSampleCount(300);
  b.PlaceRecord(259, Event(0));   // ends on the file's last sample
  b.Faults().DataSize = 1000001;  // odd and past the end
  Opened o(b.Build());
  EXPECT_EQ(o.s.RawCount(), 1);

  RecordingBuilder cut;
  cut.SetSampleCount(300);
  cut.PlaceRecord(259, Event(0));
  cut.Faults().TruncateTo = cut.BytePosition(300) - 1;  // half of the last sample lost
  Opened o2(cut.Build());
  EXPECT_EQ(o2.s.RawCount(), 0);
}

TEST(OpenAction, UnreadableDateKeepsEarlierRecordsAndFinishesOverThem) {
  RecordingBuilder b;
  b.SetSampleCount(100000);
  b.PlaceRecord(100, Event(busy::kNoise));
  b.PlaceRecord(40000, Event(0));
  EventFields bad;
  bad.Month = 13;
  b.PlaceRecord(60000, EventRecordBytes(bad));
  b.PlaceRecord(80000, Event(busy::kNoise));

  Opened o(b.Build());
  EXPECT_EQ(o.outcome, OpenOutcome::FailedOnDate);
  ASSERT_EQ(o.ui.errors.size(), 1u);
  EXPECT_NE(o.ui.errors[0].find("2019/13/02 03:04:05"), std::string::npos);
  EXPECT_EQ(o.s.RawCount(), 2);  // no closing record
  EXPECT_EQ(GridRowCount(o.s.RecordRows()), 3);
  EXPECT_EQ(o.s.SuggestedName(), "");
  EXPECT_EQ(o.s.LogCount(), 1);  // logs are built over the records kept
}

TEST(OpenAction, TheTwentyThousandthRecordIsTheLast) {
  RecordingBuilder b;
  const std::string d6 = HuzuiRecordBytes('6', "");
  b.SetSampleCount(20005 * 41 + 100);
  b.PlaceRecord(0, Event(busy::kNoise));
  for (int i = 1; i < 20005; ++i) b.PlaceRecord(i * 41, d6);
  Opened o(b.Build());
  EXPECT_EQ(o.ui.messages, std::vector<std::string>{"Over"});
  EXPECT_EQ(o.s.RawCount(), 20001);
  EXPECT_EQ(o.s.RawData(20000).Info1, "Wav END");
  EXPECT_EQ(GridRowCount(o.s.RecordRows()), 20002);
}

TEST(OpenAction, SecondShorterRecordingShowsOnlyItsOwnRecords) {
  RecordingSession s;
  FakeUi ui;
  RecordingBuilder longer;
  longer.SetSampleCount(200000);
  for (int i = 0; i < 50; ++i) longer.PlaceRecord(100 + i * 2000, Event(busy::kNoise));
  s.OpenRecording("/r/a.wav", longer.Build(), ui);
  EXPECT_EQ(s.RawCount(), 51);

  RecordingBuilder shorter;
  shorter.SetSampleCount(1000);
  shorter.PlaceRecord(10, Event(0));
  s.OpenRecording("/r/b.wav", shorter.Build(), ui);
  EXPECT_EQ(s.RawCount(), 1);
  EXPECT_EQ(GridRowCount(s.RecordRows()), 2);
  EXPECT_EQ(s.RecordCountText(), "1");
  EXPECT_EQ(s.SuggestedName(), "b_20190102_030405_0145000kHz.wav");

  // A refused file lists nothing, not the previous recording's rows.
  s.OpenRecording("/r/c.wav", {'x'}, ui);
  EXPECT_EQ(GridRowCount(s.RecordRows()), 1);
  EXPECT_EQ(s.RecordCountText(), "0");
}

// The command-line companion scans blocks as it reads them; the records,
// both grids and the suggested name must be those of reading the file
// whole, with records split across blocks of any (even odd) length.
TEST(OpenAction, ScanningBlocksMatchesScanningTheWholeFile) {
  struct Blocks : SampleBlocks {
    const std::vector<uint8_t>& file;
    size_t most;
    int calls = 0;
    Blocks(const std::vector<uint8_t>& f, size_t m) : file(f), most(m) {}
    size_t Read(int64_t offset, size_t size, const uint8_t*& data) override {
      ++calls;
      data = file.data() + offset;
      return std::min({size, most, file.size() - static_cast<size_t>(offset)});
    }
  };
  DemoOptions demo;
  demo.Minutes = 0.5;
  RecordingBuilder over;  // the 20,000th record ends the scan early
  over.SetSampleCount(20003 * 41 + 100);
  over.PlaceRecord(0, Event(busy::kNoise));
  for (int i = 1; i < 20003; ++i) over.PlaceRecord(i * 41, HuzuiRecordBytes('6', ""));
  for (const std::vector<uint8_t>& file : {BuildDemoRecording(demo), over.Build()}) {
    const Opened whole(file);
    for (const size_t most : {size_t{1001}, size_t{4096}, size_t{1} << 20}) {
      RecordingSession s;
      FakeUi ui;
      Blocks blocks(file, most);
      const OpenOutcome outcome = s.OpenRecording(
          "/rec/REC0001_a.wav", ByteBuffer(std::vector<uint8_t>(file)), ui, &blocks);
      EXPECT_EQ(outcome, whole.outcome);
      EXPECT_GT(blocks.calls, 1);
      EXPECT_EQ(ui.messages, whole.ui.messages);
      ASSERT_EQ(s.RawCount(), whole.s.RawCount()) << most;
      ASSERT_EQ(GridRowCount(s.RecordRows()), GridRowCount(whole.s.RecordRows()));
      for (int r = 0; r < GridRowCount(s.RecordRows()); ++r)
        ASSERT_EQ(GridJoinedRow(s.RecordRows(), r), GridJoinedRow(whole.s.RecordRows(), r))
            << r << ", blocks " << most;
      EXPECT_EQ(s.ShownLogCount(), whole.s.ShownLogCount());
      for (int r = 0; r <= s.ShownLogCount(); ++r)
        EXPECT_EQ(GridJoinedRow(s.LogRows(), r), GridJoinedRow(whole.s.LogRows(), r));
      EXPECT_EQ(s.SuggestedName(), whole.s.SuggestedName());
    }
  }
}

// The window keeps the level of the samples for its timeline, made in the
// same pass as the scan: it must cover every sample whether the file is
// read whole or in blocks and when the scan stops early at a full record
// table, and it must change nothing the scan finds.
TEST(OpenAction, SampleEnvelopeCoversEverySampleAndChangesNothingElse) {
  struct Blocks : SampleBlocks {
    const std::vector<uint8_t>& file;
    size_t most;
    Blocks(const std::vector<uint8_t>& f, size_t m) : file(f), most(m) {}
    size_t Read(int64_t offset, size_t size, const uint8_t*& data) override {
      data = file.data() + offset;
      return std::min({size, most, file.size() - static_cast<size_t>(offset)});
    }
  };
  DemoOptions demo;
  demo.Minutes = 0.5;
  RecordingBuilder over;  // the 20,000th record ends the scan early
  over.SetSampleCount(20003 * 41 + 100000);
  over.AddAudioTone(20003 * 41 + 50000, 10000, 1000, 30000);  // after the scan has stopped
  over.PlaceRecord(0, Event(busy::kNoise));
  for (int i = 1; i < 20003; ++i) over.PlaceRecord(i * 41, HuzuiRecordBytes('6', ""));
  for (const std::vector<uint8_t>& file : {BuildDemoRecording(demo), over.Build()}) {
    const Opened plain(file);
    EXPECT_EQ(plain.s.Envelope().BlockCount(), 0);  // not asked for
    const SampleEnvelope want =
        SampleEnvelope::Of(file.data(), 44, static_cast<int64_t>(file.size()));
    for (const size_t most : {size_t{0}, size_t{1001}, size_t{1} << 20}) {
      RecordingSession s;
      s.KeepSampleEnvelope(true);
      FakeUi ui;
      Blocks blocks(file, most);
      const OpenOutcome outcome =
          s.OpenRecording("/rec/REC0001_a.wav", ByteBuffer(std::vector<uint8_t>(file)), ui,
                          most ? &blocks : nullptr);
      EXPECT_EQ(outcome, plain.outcome);
      EXPECT_EQ(ui.messages, plain.ui.messages);
      ASSERT_EQ(s.RawCount(), plain.s.RawCount());
      for (int r = 0; r < GridRowCount(s.RecordRows()); ++r)
        ASSERT_EQ(GridJoinedRow(s.RecordRows(), r), GridJoinedRow(plain.s.RecordRows(), r));
      const SampleEnvelope& got = s.Envelope();
      EXPECT_EQ(got.DataStart(), 44);
      ASSERT_EQ(got.SampleCount(), want.SampleCount()) << "blocks of " << most;
      ASSERT_EQ(got.BlockCount(), want.BlockCount());
      for (int64_t b = 0; b < got.BlockCount(); ++b) {
        ASSERT_EQ(got.Block(b).Min, want.Block(b).Min) << b;
        ASSERT_EQ(got.Block(b).Max, want.Block(b).Max) << b;
      }
    }
  }
  // The tone after the last scanned record is in it.
  RecordingSession s;
  s.KeepSampleEnvelope(true);
  FakeUi ui;
  s.OpenRecording("/rec/a.wav", over.Build(), ui);
  SampleRange r;
  ASSERT_TRUE(s.Envelope().RangeOf(20003 * 41 + 50000, 20003 * 41 + 60000, r));
  EXPECT_GT(r.Max, 29000);
  // A refused file leaves none.
  s.OpenRecording("/rec/b.wav", std::vector<uint8_t>{'x'}, ui);
  EXPECT_EQ(s.Envelope().BlockCount(), 0);
}

TEST(RecordList, RowTextsOfOneRecord) {
  RecordingBuilder b;
  b.SetSampleCount(40000);
  EventFields f;
  f.Busy = 0x80000001u;
  f.Level = -5;
  f.Freq = 1234567890;
  b.PlaceRecord(38400 - 22, EventRecordBytes(f));  // 1 s minus the 44-byte header
  Opened o(b.Build());
  const std::vector<std::string> want = {
      "00:00:01.000", "00012C00", "--", "2019/01/02 03:04:05", "1234.56789", "-000.5", "80000001",
      "Level ",       "NFM",      ""};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(GridCell(o.s.RecordRows(), c, 1), want[c]) << c;
  EXPECT_EQ(
      GridJoinedRow(o.s.RecordRows(), 0),
      "Timing,Position,Header,Date / time,Freq.(MHz),Level(dBm),Busy flag,Info 1,Info. 2,Info. 3");
}
