// The beacon list: one line per beacon record of the open recording, with
// the record window's timing and position and every field of the message.
#include <gtest/gtest.h>

#include <string>

#include "rawview/RawGridText.h"
#include "recgen/BeaconMessage.h"
#include "recgen/RecordingBuilder.h"
#include "session/SessionFixture.h"
#include "support/GridRows.h"

using namespace mv;
using mv::testing::Event;
using mv::testing::Opened;

namespace {

const char* const kTitle =
    "Timing,Position,Message,BCH-1,BCH-2,Format,Protocol,Country,Country name,15 Hex ID,"
    "Latitude,Longitude,Identification,Beacon type,Serial/ELT/beacon number,C/S TA number,"
    "National use,Auxiliary device,Position source,Coarse latitude,Coarse longitude,Notes\r\n";

}  // namespace

TEST(BeaconList, OneLinePerBeaconRecordInRecordOrder) {
  // A standard location EPIRB of Norway (the published MMSI example), then
  // a PLB with a position refined by its offsets, received with two bit
  // errors in the first codeword and one in the second, then one that the
  // first code cannot repair.
  const std::string epirb = "90127B92922BC022FF103504422535";
  const std::string plb = "8E37465E7E235176BE20B7A9452BD6";
  const std::string damaged = FlipBeaconBits(plb, {3, 40, 100});
  const std::string broken = FlipBeaconBits(plb, {1, 2, 3, 4, 5, 6, 7});
  ASSERT_FALSE(BeaconCorrectable(broken));
  RecordingBuilder b;
  b.SetSampleCount(4000);
  b.PlaceRecord(100, Event());
  b.PlaceRecord(400, D4RecordBytes(epirb));
  b.PlaceRecord(1000, D4RecordBytes(damaged));
  b.PlaceRecord(1600, Event(0));
  b.PlaceRecord(2200, D4RecordBytes(broken));
  Opened o(b.Build());
  ASSERT_EQ(o.outcome, OpenOutcome::Completed);
  // Sample k lies at byte 44 + 2k: 844 bytes are 11 ms of recording.

  const std::string want =
      std::string(kTitle) +
      "00:00:00.011,0000034C,90127B92922BC022FF103504422535,ok,ok,long,"
      "Standard location EPIRB (MMSI),257,Norway,2024F72524FFBFF,43.73222,0.96444,"
      "MMSI 257506153,EPIRB,2,,,121.5 MHz,external navigation device,43.75000,1.00000,\r\n"
      "00:00:00.027,000007FC," +
      plb +
      ",corrected 2,corrected 1,long,"
      "Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,35.42222,139.41444,"
      "serial 7806 C/S TA 281,PLB,7806,281,,121.5 MHz,internal navigation device,35.25000,"
      "139.50000,\r\n";
  const std::string lines = o.s.BeaconCsvLines();
  ASSERT_EQ(lines.substr(0, want.size()), want);
  // The message the first code cannot repair is kept as received.
  const std::string last = lines.substr(want.size());
  const std::string head = "00:00:00.058,0000115C," + broken + ",uncorrectable,";
  EXPECT_EQ(last.substr(0, head.size()), head);
  EXPECT_EQ(last.substr(last.size() - 2), "\r\n");
  EXPECT_EQ(last.find("\r\n"), last.size() - 2);
}

TEST(BeaconList, OnlyBeaconRowsOpenDetails) {
  RecordingBuilder b;
  b.SetSampleCount(2000);
  b.PlaceRecord(100, Event());
  b.PlaceRecord(400, D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));
  Opened o(b.Build());
  ASSERT_EQ(o.s.RawCount(), 3);   // with the closing record
  EXPECT_FALSE(o.s.BeaconAt(0));  // the title row
  EXPECT_FALSE(o.s.BeaconAt(1));  // an event record
  ASSERT_TRUE(o.s.BeaconAt(2));
  EXPECT_EQ(o.s.BeaconAt(2)->position.latitudeSeconds, -(33 * 3600 + 24 * 60 + 48));
  EXPECT_EQ(o.s.BeaconAt(2)->position.longitudeSeconds, -71 * 3600);
  EXPECT_FALSE(o.s.BeaconAt(3));  // "Wav END"
  EXPECT_FALSE(o.s.BeaconAt(4));  // past the records

  // A recording without beacons lists the title only.
  RecordingBuilder none;
  none.SetSampleCount(1000);
  none.PlaceRecord(100, Event());
  EXPECT_EQ(Opened(none.Build()).s.BeaconCsvLines(), kTitle);
}

// The map's entries: every beacon record in record order with the list's
// timing and position, dated by the last event record before it.
TEST(BeaconList, MapEntriesAreDatedByTheEventBeforeThem) {
  RecordingBuilder b;
  b.SetSampleCount(4000);
  b.PlaceRecord(100, D4RecordBytes("8E37465E7EA1E8D842493750EF0D36"));  // before any date
  b.PlaceRecord(400, Event(busy::kNoise, 7));
  b.PlaceRecord(1000, D4RecordBytes("90127B92922BC022FF103504422535"));
  b.PlaceRecord(1600, Event(busy::kNoise, 9));  // after it: not its date
  Opened o(b.Build());
  ASSERT_EQ(o.outcome, OpenOutcome::Completed);
  const std::vector<BeaconMapEntry> entries = o.s.BeaconMapEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].time, "");
  EXPECT_EQ(entries[0].timing, GridCell(o.s.RecordRows(), kRawColTiming, 1));
  EXPECT_EQ(entries[0].position, GridCell(o.s.RecordRows(), kRawColPosition, 1));
  EXPECT_EQ(entries[0].details.hexId, "1C6E8CBCFCFFBFF");
  // The event's "2019/01/02 03:04:07" as xsd:dateTime.
  EXPECT_EQ(GridCell(o.s.RecordRows(), kRawColDateTime, 2), "2019/01/02 03:04:07");
  EXPECT_EQ(entries[1].time, "2019-01-02T03:04:07");
  EXPECT_EQ(entries[1].details.hexId, "2024F72524FFBFF");
}
