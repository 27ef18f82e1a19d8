// The columns of the beacon list after the identification, and the notes on
// what a message holds that the standard would not have it hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BeaconTestSupport.h"
#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "recgen/BeaconMessage.h"

using namespace mv;
using test::Bits;
using test::Chars;
using test::Make;
using test::Split;

namespace {

// Beacon type, serial/ELT/beacon number, C/S TA number, national use,
// auxiliary device, position source, coarse latitude and longitude, notes.
std::string NewColumns(const std::string& hex) {
  const std::vector<std::string> c = Split(BeaconCsvLine("t", "p", DecodeBeaconDetails(hex)));
  EXPECT_EQ(c.size(), size_t{kBeaconCsvColumns}) << hex;
  std::string s;
  for (size_t n = 13; n < c.size(); ++n) s += (n == 13 ? "" : "|") + c[n];
  return s;
}

std::string Notes(const std::string& hex) { return BeaconNotesText(DecodeBeaconDetails(hex)); }

constexpr Bits kUser{26, 26, 1};
constexpr Bits kLong{25, 25, 1};
constexpr Bits kUserLong{25, 26, 3};
// The positions of the location protocols at their default values, and
// the fixed bits that open the standard location's second field.
constexpr Bits kStandardFixed{107, 110, 0b1101};
constexpr Bits kNoStandardPosition{65, 85, 0b0'111111111'0'1111111111};
constexpr Bits kNoNationalPosition{59, 85, uint64_t{0b0'1111111'00000} << 14 | 0b0'11111111'00000};

// Standard location PDF-2: the fixed 1101, source, homing and both offsets.
constexpr Bits StandardPdf2(uint64_t fixed, int latOffset, int lonOffset) {
  return {
      107, 132,
      (fixed << 22) | (uint64_t{0b11} << 20) | (uint64_t(latOffset) << 10) | uint64_t(lonOffset)};
}
constexpr int Offset(int sign, int minutes, int quads) { return sign << 9 | minutes << 4 | quads; }

// Serial user message of beacon type `type`, with or without a type
// approval number, its identity bits 44-73 and bits 74-83 given.
std::string SerialUser(int type, bool approval, uint64_t bits44to73, uint64_t bits74to83) {
  return Make({kUser,
               {27, 36, 211},
               {37, 39, 3},
               {40, 42, uint64_t(type)},
               {43, 43, approval ? 1u : 0u},
               {44, 73, bits44to73},
               {74, 83, bits74to83},
               {84, 85, 0b01}});
}

}  // namespace

// The type approval number that bit 43 announces is shown, in the
// identification and in its column, whatever the serial-user beacon type;
// an aircraft address or operator designator used to leave it out.
TEST(BeaconColumns, EverySerialUserTypeShowsItsTypeApprovalNumber) {
  // A message heard on the air: ELT with the aircraft address 514079 and
  // certificate 130.
  const BeaconDetails heard = DecodeBeaconDetails("4D56EA280F20104ADC675000000000");
  EXPECT_EQ(heard.identification, "24-bit address 514079 C/S TA 130");
  EXPECT_EQ(heard.typeApproval, "130");
  struct Row {
    int type;
    uint64_t identity;  // bits 44-73
    const char* identification;
  };
  const uint64_t operatorAbc = Chars({test::kA, test::kB, test::kC}) << 12 | 77;
  const uint64_t address = uint64_t{0x4CA7E1} << 6 | 5;
  const uint64_t serial = uint64_t{12345} << 10;
  const Row rows[] = {
      {0, serial, "serial 12345"}, {1, operatorAbc, "operator ABC serial 77"},
      {2, serial, "serial 12345"}, {3, address, "24-bit address 4CA7E1"},
      {4, serial, "serial 12345"}, {5, serial, "serial 12345"},
      {6, serial, "serial 12345"}, {7, serial, "serial 12345"},
  };
  for (const Row& row : rows) {
    const BeaconDetails with = DecodeBeaconDetails(SerialUser(row.type, true, row.identity, 130));
    EXPECT_EQ(with.identification, std::string(row.identification) + " C/S TA 130") << row.type;
    EXPECT_EQ(with.typeApproval, "130") << row.type;
    EXPECT_EQ(Split(BeaconCsvLine("", "", with)).at(15), "130") << row.type;
    bool shown = false;
    for (const auto& [name, value] : BeaconFieldList(with))
      shown |= name == "C/S type approval certificate" && value == "130";
    EXPECT_TRUE(shown) << row.type;
    // Without the flag the same bits are no certificate.
    const BeaconDetails without =
        DecodeBeaconDetails(SerialUser(row.type, false, row.identity, 130));
    EXPECT_EQ(without.identification, row.identification) << row.type;
    EXPECT_EQ(without.typeApproval, "") << row.type;
  }
}

// One message per protocol and beacon type: the columns after the
// identification, worked out by hand.
TEST(BeaconColumns, EveryProtocolFamilyAndType) {
  struct Row {
    std::string hex;
    const char* columns;
  };
  const uint64_t serial = uint64_t{12345} << 10;
  const Row rows[] = {
      // --- published and heard messages
      {"90127B92922BC022FF103504422535",
       "EPIRB|2|||121.5 MHz|external navigation device|43.75000|1.00000|"},
      {"56E680400220200965525000000000", "float-free EPIRB|8193||10100|121.5 MHz||||"},
      {"4D56EA280F20104ADC675000000000", "ELT (24-bit address)|0|130||121.5 MHz||||"},
      {"8E37465E7E235176BE20B7A9452BD6",
       "PLB|7806|281||121.5 MHz|internal navigation device|35.25000|139.50000|"},
      // --- user protocols, short messages
      {Make({kUser,
             {27, 36, 366},
             {37, 39, 2},
             {40, 75, Chars({test::kB1, test::kB2, test::kB3, test::kB4, test::kB5, test::kB6})},
             {76, 81, test::kB1},
             {84, 85, 1}}),
       "EPIRB|1|||121.5 MHz||||"},
      {Make({kUser,
             {27, 36, 366},
             {37, 39, 6},
             {40, 63, Chars({test::kW, test::kX, test::kY, test::kB1})},
             {64, 75, 0x234},
             {76, 81, test::kB2},
             {84, 85, 2}}),
       "EPIRB|2|||9 GHz SART||||"},
      {Make({kUser, {27, 36, 503}, {37, 39, 1}, {82, 83, 3}, {84, 85, 3}}), "ELT|3|||other||||"},
      {SerialUser(0, true, serial | 0x155, 130), "ELT|12345|130|155|121.5 MHz||||"},
      {SerialUser(0, false, serial, 0x2AB), "ELT|12345||002AB|121.5 MHz||||"},
      {SerialUser(1, true, Chars({test::kA, test::kB, test::kC}) << 12 | 77, 130),
       "ELT (aircraft operator designator)|77|130||121.5 MHz||||"},
      {SerialUser(1, false, Chars({test::kA, test::kB, test::kC}) << 12 | 77, 1),
       "ELT (aircraft operator designator)|77||001|121.5 MHz||||"},
      {SerialUser(2, false, serial, 0), "float-free EPIRB|12345||00000|121.5 MHz||||"},
      {SerialUser(3, true, uint64_t{0x4CA7E1} << 6 | 5, 130),
       "ELT (24-bit address)|5|130||121.5 MHz||||"},
      {SerialUser(3, false, uint64_t{0x4CA7E1} << 6 | 5, 0x3FF),
       "ELT (24-bit address)|5||3FF|121.5 MHz||||"},
      {SerialUser(4, true, serial, 7), "non-float-free EPIRB|12345|7|000|121.5 MHz||||"},
      {SerialUser(5, true, serial, 7), "spare|12345|7|000|121.5 MHz||||"},
      {SerialUser(6, true, serial, 1023), "PLB|12345|1023|000|121.5 MHz||||"},
      {SerialUser(7, false, serial, 0), "spare|12345||00000|121.5 MHz||||"},
      {Make({kUser, {27, 36, 100}, {37, 39, 4}, {40, 85, 0x123456789AB}}), "|||0123456789AB|||||"},
      {Make({kUser, {27, 36, 227}, {37, 39, 7}, {40, 85, 1}}), "||||||||"},
      {Make({kUser, {27, 36, 227}, {37, 39, 0}}), "||||||||"},
      // --- user-location: the position source is bit 107, no coarse position
      {Make({kUserLong,
             {27, 36, 503},
             {37, 39, 1},
             {82, 83, 1},
             {84, 85, 1},
             {107, 107, 0},
             {108, 119, 0b1'0001100'1100},
             {120, 132, 0b1'00101101'0001}}),
       "ELT|1|||121.5 MHz|external navigation device|||"},
      // --- standard location
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 2},
             {41, 60, 123456},
             {61, 64, 3},
             {65, 74, 141},
             {75, 85, 558},
             StandardPdf2(0b1101, Offset(1, 10, 5), Offset(0, 5, 2))}),
       "EPIRB|3|||121.5 MHz|internal navigation device|35.25000|139.50000|"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 3},
             {41, 64, 0x4CA7E1},
             kNoStandardPosition,
             kStandardFixed}),
       "ELT||||none|external navigation device|||"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 5},
             {41, 55, Chars({test::kA & 31, test::kB & 31, test::kC & 31}, 5)},
             {56, 64, 300},
             kNoStandardPosition,
             kStandardFixed}),
       "ELT|300|||none|external navigation device|||"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 4},
             {41, 50, 99},
             {51, 64, 9999},
             kNoStandardPosition,
             StandardPdf2(0b1101, Offset(1, 0, 15), Offset(1, 0, 15))}),
       "ELT|9999|99||121.5 MHz|internal navigation device|||"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 6},
             {41, 50, 1},
             {51, 64, 2},
             kNoStandardPosition,
             kStandardFixed}),
       "EPIRB|2|1||none|external navigation device|||"},
      {Make({kLong,
             {27, 36, 636},
             {37, 40, 12},
             {41, 60, 12345},
             {65, 74, 0b1'000000001},
             {75, 85, 0b1'0000000011},
             StandardPdf2(0b1101, Offset(1, 0, 15), Offset(1, 0, 15))}),
       "SSAS||||121.5 MHz|internal navigation device|-0.25000|-0.75000|"},
      // --- national location: the national-use bits 127-132
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 10},
             {41, 58, 0x2ABCD},
             {59, 71, 0b0'0101011'10000},
             {72, 85, 0b0'00000001'01101},
             {107, 112, 0b110'0'1'0},
             {113, 119, 0b0'00'0001},
             {120, 126, 0b0'00'0111},
             {127, 132, 0b101101}}),
       "EPIRB|||2D|none|internal navigation device|43.53333|1.43333|"},
      {Make({kLong, {27, 36, 227}, {37, 40, 8}, kNoNationalPosition, {107, 109, 0b110}}),
       "ELT|||00|none|external navigation device|||"},
      // --- RLS and ELT(DT)
      {Make({kLong,
             {27, 36, 257},
             {37, 40, 13},
             {41, 42, 2},
             {43, 52, 200},
             {53, 66, 4321},
             {67, 75, 21},
             {76, 85, 40},
             {115, 123, 0b1'0001'0000},
             {124, 132, 0b0'0000'0010}}),
       "PLB|4321|200||||10.50000|20.00000|"},
      {Make({kLong,
             {27, 36, 316},
             {37, 40, 9},
             {41, 42, 0},
             {43, 66, 0xABCDEF},
             {67, 85, 0b0'11111111'0'111111111}}),
       "ELT(DT)||||||||"},
      {Make({kLong,
             {27, 36, 316},
             {37, 40, 9},
             {41, 42, 2},
             {43, 52, 17},
             {53, 66, 42},
             {67, 85, 0b0'11111111'0'111111111}}),
       "ELT(DT)|42|17||||||"},
      {Make({kLong,
             {27, 36, 316},
             {37, 40, 9},
             {41, 42, 1},
             {43, 57, Chars({test::kA & 31, test::kB & 31, test::kC & 31}, 5)},
             {58, 66, 9},
             {67, 85, 0b0'11111111'0'111111111}}),
       "ELT(DT)|9|||||||"},
  };
  for (const Row& row : rows) EXPECT_EQ(NewColumns(row.hex), row.columns) << row.hex;
}

// What the standard would not expect, said in words; the values used are
// those the other columns show.
TEST(BeaconColumns, NotesOnWhatTheStandardWouldNotExpect) {
  const std::string plb = Make({kLong,
                                {27, 36, 227},
                                {37, 40, 7},
                                {41, 50, 281},
                                {51, 64, 7806},
                                {65, 74, 141},
                                {75, 85, 558},
                                StandardPdf2(0b1101, Offset(1, 10, 5), Offset(0, 5, 2))});
  const std::string badSecond = FlipBeaconBits(plb, {84, 100, 117});
  ASSERT_FALSE(BeaconCorrectable(badSecond));
  const std::string userLocation = Make({kUserLong,
                                         {27, 36, 503},
                                         {37, 39, 1},
                                         {107, 107, 1},
                                         {108, 119, 0b1'0001100'1100},
                                         {120, 132, 0b1'00101101'0001}});
  const std::string userLocationBad = FlipBeaconBits(userLocation, {84, 100, 117});
  ASSERT_FALSE(BeaconCorrectable(userLocationBad));
  auto serialShort = [](uint64_t bits107to112, int protocol = 3) {
    return Make({kUser, {27, 36, 366}, {37, 39, uint64_t(protocol)}, {107, 112, bits107to112}});
  };
  struct Row {
    std::string hex;
    const char* notes;
  };
  const Row rows[] = {
      {plb, ""},
      {"90127B92922BC022FF103504422535", ""},
      {"56E680400220200965525000000000", ""},  // bit 108 (activation type) is 1
      // PDF-2 passes BCH-2 without its fixed bits
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 141},
             {75, 85, 558},
             StandardPdf2(0b0000, Offset(1, 10, 5), Offset(0, 5, 2))}),
       "PDF-2 bits 107-110 are 0000 not 1101 as the standard sets them; position refined by its "
       "offsets all the same"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 141},
             {75, 85, 558},
             StandardPdf2(0b1001, Offset(1, 0, 15), Offset(1, 0, 15))}),
       "PDF-2 bits 107-110 are 1001 not 1101 as the standard sets them; position from PDF-1 "
       "only"},
      {Make({kLong, {27, 36, 227}, {37, 40, 8}, kNoNationalPosition, {107, 109, 0b111}}),
       "PDF-2 bits 107-109 are 111 not 110 as the standard sets them"},
      // an MMSI field that is no six digits
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 2},
             {41, 60, 1048575},
             kNoStandardPosition,
             StandardPdf2(0b1101, 0, 0)}),
       "MMSI field 1048575 above 999999: it cannot be the last six digits of an MMSI"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 12},
             {41, 60, 999999},
             kNoStandardPosition,
             StandardPdf2(0b1101, 0, 0)}),
       ""},
      // positions out of range, in either field, before and after the offsets
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 0b1'101100000},
             {75, 85, 0},
             StandardPdf2(0b1101, Offset(1, 0, 15), Offset(1, 0, 15))}),
       ""},  // 88 degrees south
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 0b1'111000000},
             {75, 85, 0},
             StandardPdf2(0b1101, 0, 0)}),
       "PDF-1 position out of range (latitude -112.00000 longitude 0.00000)"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 400},
             {75, 85, 4},
             StandardPdf2(0b1101, 0, 0)}),
       "PDF-1 position out of range (latitude 100.00000 longitude 1.00000)"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 7},
             {65, 74, 360},
             {75, 85, 0},
             StandardPdf2(0b1101, Offset(1, 10, 0), Offset(1, 0, 0))}),
       "position with its offsets out of range (latitude 90.16667 longitude 0.00000)"},
      {Make({kLong,
             {27, 36, 227},
             {37, 40, 10},
             {59, 71, 0b0'0101011'11111},
             {72, 85, 0b0'00000001'00000},
             {107, 109, 0b110}}),
       "PDF-1 latitude minutes field 62 out of range"},
      {Make({kUserLong,
             {27, 36, 503},
             {37, 39, 1},
             {108, 119, 0b0'1011010'0001},
             {120, 132, 0b0'00000000'1111}}),
       "PDF-2 longitude minutes field 60 out of range; PDF-2 position out of range (latitude "
       "90.06667 longitude 1.00000)"},
      // short messages: the emergency code flag and bits 109-112
      {serialShort(0b1'0'0110),
       "short message bits 107-112 not at their defaults (emergency code "
       "0110)"},
      {serialShort(0b0'1'0011, 2),
       "short message bits 107-112 not at their defaults (national "
       "use 0011)"},
      {serialShort(0b0'1'0000), ""},
      {serialShort(0b1'1'1111, 4), ""},  // the national user protocol's own bits
      // an uncorrectable second field
      {badSecond, "PDF-2 uncorrectable: position from PDF-1 only"},
      {userLocationBad, "PDF-2 uncorrectable: no position (this protocol has it in PDF-2 only)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Notes(row.hex), row.notes) << row.hex;
    const std::string notes = Split(BeaconCsvLine("", "", DecodeBeaconDetails(row.hex))).back();
    EXPECT_EQ(notes, row.notes) << row.hex;  // no comma to move it
  }
}

// Several notes of one message in the order found, in one column.
TEST(BeaconColumns, NotesJoinAndShowInThePanel) {
  const std::string hex = Make({kLong,
                                {27, 36, 227},
                                {37, 40, 2},
                                {41, 60, 1000000},
                                {65, 74, 400},
                                {75, 85, 0},
                                StandardPdf2(0b0000, 0, 0)});
  const BeaconDetails d = DecodeBeaconDetails(hex);
  ASSERT_EQ(d.notes.size(), 3u);
  EXPECT_EQ(BeaconNotesText(d),
            "MMSI field 1000000 above 999999: it cannot be the last six digits of an MMSI; PDF-1 "
            "position out of range (latitude 100.00000 longitude 0.00000); PDF-2 bits 107-110 are "
            "0000 not 1101 as the standard sets them");
  const auto rows = BeaconFieldList(d);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().first, "Notes");
  EXPECT_EQ(rows.back().second, BeaconNotesText(d));
}
