#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "BeaconTestSupport.h"
#include "beacon/BaudotCode.h"
#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "beacon/CountryCodes.h"
#include "recgen/BeaconMessage.h"

using namespace mv;

namespace {

using test::Bits;
using test::Chars;
using test::kA, test::kB, test::kC, test::kN, test::kW, test::kX, test::kY, test::kSpace;
using test::kB1, test::kB2, test::kB3, test::kB4, test::kB5, test::kB6;
using test::Make;
using test::Split;

// The columns of the CSV line that the decoding decides, leaving out
// timing, position, message and 15 Hex ID: BCH-1, BCH-2, format,
// protocol, country, country name, latitude, longitude, identification.
std::string Decided(const std::string& hex) {
  const std::vector<std::string> c = Split(BeaconCsvLine("t", "p", DecodeBeaconDetails(hex)));
  std::string s;
  for (size_t n : {3, 4, 5, 6, 7, 8, 10, 11, 12}) s += (s.empty() ? "" : "|") + c.at(n);
  return s;
}

std::string Field(const BeaconDetails& d, const std::string& name) {
  for (const auto& [n, v] : BeaconFieldList(d))
    if (n == name) return v;
  return "(none)";
}

// Standard location PDF-2 with both offsets: 1101, source, homing, offsets.
constexpr Bits kStandardPdf2(int latOffset, int lonOffset) {
  return {107, 132, (uint64_t{0b110111} << 20) | (uint64_t(latOffset) << 10) | uint64_t(lonOffset)};
}
constexpr int Offset(int sign, int minutes, int quads) { return sign << 9 | minutes << 4 | quads; }

}  // namespace

// Messages of the existing interpretation tests: the decimal position is
// the same point as the program's position text of the same message.
TEST(BeaconDetails, AgreesWithThePositionTextOfTheRecordPath) {
  struct Row {
    const char* hex;
    const char* decided;
  };
  const Row rows[] = {
      // N35.25'20" E139.24'52", PLB serial protocol
      {"8E37465E7E235176BE20B7A9452BD6",
       "ok|ok|long|Standard location PLB (serial)|227|France|35.42222|139.41444|serial 7806 C/S TA "
       "281"},
      // S33.24'48" W071.00'00"
      {"8E37465E7EA1E8D842493750EF0D36",
       "ok|ok|long|Standard location PLB (serial)|227|France|-33.41333|-71.00000|serial 7806 C/S "
       "TA 281"},
      // every position field at its default: no position
      {"8E37465E7E7FDFFABD83B783E0F66C",
       "ok|ok|long|Standard location PLB (serial)|227|France|||serial 7806 C/S TA 281"},
      // the latitude offset carries the position across the equator: S00.10'00"
      {"8E37465E7E000006F5C2F72820186D",
       "ok|ok|long|Standard location PLB (serial)|227|France|-0.16667|0.00111|serial 7806 C/S TA "
       "281"},
  };
  for (const Row& row : rows) EXPECT_EQ(Decided(row.hex), row.decided) << row.hex;
}

// Published coding examples.
TEST(BeaconDetails, PublishedExamples) {
  // Standard location EPIRB of Norway, MMSI ending 506153, 15 Hex ID
  // 2024F72524FFBFF as published with it.
  const BeaconDetails epirb = DecodeBeaconDetails("90127B92922BC022FF103504422535");
  EXPECT_EQ(epirb.hexId, "2024F72524FFBFF");
  EXPECT_EQ(Decided("90127B92922BC022FF103504422535"),
            "ok|ok|long|Standard location EPIRB (MMSI)|257|Norway|43.73222|0.96444|MMSI 257506153");
  EXPECT_EQ(Field(epirb, "Specific beacon number"), "2");
  EXPECT_EQ(Field(epirb, "Position source"), "external navigation device");
  EXPECT_EQ(Field(epirb, "121.5 MHz homing"), "yes");
  EXPECT_EQ(Field(epirb, "Position"),
            "43\xC2\xB0"
            "43'56\" N 000\xC2\xB0"
            "57'52\" E");

  // Short serial user message (22 digits, padded): float-free EPIRB of the
  // United States, no type approval number.
  const BeaconDetails serial = DecodeBeaconDetails("56E680400220200965525000000000");
  EXPECT_EQ(serial.hexId, "ADCD00800440401");
  EXPECT_EQ(Decided("56E680400220200965525000000000"),
            "ok||short|Serial user (float-free EPIRB)|366|United States|||serial 8193");
}

// One message of each protocol, fields worked out by hand.
TEST(BeaconDetails, EveryProtocolFamily) {
  const uint64_t noStdPos = 0b0'111111111'0'1111111111;  // bits 65-85
  struct Row {
    std::string hex;
    const char* decided;
  };
  const Row rows[] = {
      // --- user protocols, short messages
      {Make({{26, 26, 1},
             {27, 36, 366},
             {37, 39, 2},
             {40, 75, Chars({kB1, kB2, kB3, kB4, kB5, kB6})},
             {76, 81, kB1},
             {84, 85, 1}}),
       "ok||short|Maritime user|366|United States|||MMSI 366123456"},
      {Make({{26, 26, 1},
             {27, 36, 232},
             {37, 39, 2},
             {40, 75, Chars({kSpace, kSpace, kW, kX, kY, kB1})}}),
       "ok||short|Maritime user|232|United Kingdom|||call sign WXY1"},
      {Make({{26, 26, 1},
             {27, 36, 366},
             {37, 39, 6},
             {40, 63, Chars({kW, kX, kY, kB1})},
             {64, 75, 0x234}}),
       "ok||short|Radio call sign user|366|United States|||call sign WXY1234"},
      {Make({{26, 26, 1},
             {27, 36, 338},
             {37, 39, 3},
             {40, 42, 0b110},
             {43, 43, 1},
             {44, 63, 12345},
             {74, 83, 123}}),
       "ok||short|Serial user (PLB)|338|United States|||serial 12345 C/S TA 123"},
      {Make({{26, 26, 1}, {27, 36, 211}, {37, 39, 3}, {40, 42, 0b011}, {44, 67, 0x4CA7E1}}),
       "ok||short|Serial user (ELT (24-bit address))|211|Germany|||24-bit address 4CA7E1"},
      {Make({{26, 26, 1},
             {27, 36, 211},
             {37, 39, 3},
             {40, 42, 0b001},
             {44, 61, Chars({kA, kB, kC})},
             {62, 73, 77}}),
       "ok||short|Serial user (ELT (aircraft operator designator))|211|Germany|||operator ABC "
       "serial 77"},
      {Make({{26, 26, 1}, {27, 36, 100}, {37, 39, 4}, {40, 85, 0x123456789AB}}),
       "ok||short|National user|100||||national data 0123456789AB"},
      {Make({{26, 26, 1}, {27, 36, 227}, {37, 39, 7}, {40, 85, 1}}),
       "ok||short|Test user|227|France|||test data 000000000001"},
      {Make({{26, 26, 1}, {27, 36, 227}, {37, 39, 0}}),
       "ok||short|Orbitography|227|France|||orbitography data 000000000000"},
      {Make({{26, 26, 1}, {27, 36, 227}, {37, 39, 5}}),
       "ok||short|Spare user protocol|227|France|||data 000000000000"},
      // --- user-location: aviation, S 12 deg 48 min, W 45 deg 4 min
      {Make({{25, 26, 3},
             {27, 36, 503},
             {37, 39, 1},
             {40, 81, Chars({kSpace, kN, kB1, kB2, kB3, kB4, kB5})},
             {107, 107, 1},
             {108, 119, 0b1'0001100'1100},
             {120, 132, 0b1'00101101'0001}}),
       "ok|ok|long|Aviation user-location|503|Australia|-12.80000|-45.06667|registration N12345"},
      // user-location with the position at its default value
      {Make({{25, 26, 3},
             {27, 36, 503},
             {37, 39, 1},
             {40, 81, Chars({kSpace, kN, kB1, kB2, kB3, kB4, kB5})},
             {108, 119, 0b0'1111111'0000},
             {120, 132, 0b0'11111111'0000}}),
       "ok|ok|long|Aviation user-location|503|Australia|||registration N12345"},
      // --- standard location
      {Make({{25, 25, 1}, {27, 36, 227}, {37, 40, 3}, {41, 64, 0x4CA7E1}, {65, 85, noStdPos}}),
       "ok|ok|long|Standard location ELT (24-bit address)|227|France|||24-bit address 4CA7E1"},
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 5},
             {41, 55, Chars({kA & 31, kB & 31, kC & 31}, 5)},
             {56, 64, 300},
             {65, 85, noStdPos}}),
       "ok|ok|long|Standard location ELT (aircraft operator designator)|227|France|||operator ABC "
       "serial 300"},
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 4},
             {41, 50, 99},
             {51, 64, 9999},
             {65, 85, noStdPos}}),
       "ok|ok|long|Standard location ELT (serial)|227|France|||serial 9999 C/S TA 99"},
      {Make(
           {{25, 25, 1}, {27, 36, 227}, {37, 40, 6}, {41, 50, 1}, {51, 64, 2}, {65, 85, noStdPos}}),
       "ok|ok|long|Standard location EPIRB (serial)|227|France|||serial 2 C/S TA 1"},
      // ship security: MMSI, N 0 deg 15 min, E 0 deg 45 min without offsets
      {Make({{25, 25, 1},
             {27, 36, 636},
             {37, 40, 12},
             {41, 60, 12345},
             {65, 74, 1},
             {75, 85, 3},
             kStandardPdf2(Offset(1, 0, 15), Offset(1, 0, 15))}),
       "ok|ok|long|Standard location ship security|636|Liberia|0.25000|0.75000|MMSI 636012345"},
      {Make({{25, 25, 1}, {27, 36, 227}, {37, 40, 14}, {41, 64, 0xABCDEF}, {65, 85, noStdPos}}),
       "ok|ok|long|Standard location test|227|France|||test data ABCDEF"},
      // --- national location: 43 deg 32 min N - 4 s, 1 deg 26 min E - 28 s
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 10},
             {41, 58, 0x2ABCD},
             {59, 71, 0b0'0101011'10000},
             {72, 85, 0b0'00000001'01101},
             {107, 112, 0b110011},
             {113, 119, 0b0'00'0001},
             {120, 126, 0b0'00'0111}}),
       "ok|ok|long|National location EPIRB|227|France|43.53222|1.42556|national ID 2ABCD"},
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 8},
             {59, 71, 0b0'1111111'00000},
             {72, 85, 0b0'11111111'00000}}),
       "ok|ok|long|National location ELT|227|France|||national ID 00000"},
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 11},
             {59, 71, 0b0'1111111'00000},
             {72, 85, 0b0'11111111'00000}}),
       "ok|ok|long|National location PLB|227|France|||national ID 00000"},
      {Make({{25, 25, 1},
             {27, 36, 227},
             {37, 40, 15},
             {59, 71, 0b0'1111111'00000},
             {72, 85, 0b0'11111111'00000}}),
       "ok|ok|long|National location test|227|France|||national ID 00000"},
      // --- RLS: PLB, N 10 deg 30 min + 1 min, E 20 deg - 8 s
      {Make({{25, 25, 1},
             {27, 36, 257},
             {37, 40, 13},
             {41, 42, 2},
             {43, 52, 200},
             {53, 66, 4321},
             {67, 75, 21},
             {76, 85, 40},
             {115, 123, 0b1'0001'0000},
             {124, 132, 0b0'0000'0010}}),
       "ok|ok|long|RLS location|257|Norway|10.51667|19.99778|serial 4321 C/S TA 200"},
      // --- ELT(DT) with 24-bit address, position at its default
      {Make({{25, 25, 1},
             {27, 36, 316},
             {37, 40, 9},
             {41, 42, 0},
             {43, 66, 0xABCDEF},
             {67, 85, 0b0'11111111'0'111111111}}),
       "ok|ok|long|ELT(DT) location|316|Canada|||24-bit address ABCDEF"},
      // --- unassigned location code
      {Make({{25, 25, 1}, {27, 36, 227}, {37, 40, 1}}),
       "ok|ok|long|Spare location protocol|227|France|||data 000000000000"},
  };
  for (const Row& row : rows) EXPECT_EQ(Decided(row.hex), row.decided) << row.hex;
}

// Rows beside the common ones, one protocol detail at a time; messages as
// the public beacon coding guide prints them where it gives one.
TEST(BeaconDetails, ProtocolSpecificRows) {
  struct Row {
    std::string hex;
    const char* name;
    const char* value;  // "(none)": no such row
  };
  // Short serial user message of a float-free EPIRB without a type approval
  // number: bits 64-83 are all national use (here 0001000000 0100000000).
  const std::string usEpirb = "56E680400220200965525000000000";
  // Serial user PLB with a type approval number: bits 64-73 stay national.
  const std::string plb = Make({{26, 26, 1},
                                {27, 36, 338},
                                {37, 39, 3},
                                {40, 42, 0b110},
                                {43, 43, 1},
                                {44, 63, 12345},
                                {64, 73, 0x155},
                                {74, 83, 123},
                                {84, 85, 0b10}});
  // Serial user ELT with the 24-bit address and no approval number.
  const std::string address = Make({{26, 26, 1},
                                    {27, 36, 211},
                                    {37, 39, 3},
                                    {40, 42, 0b011},
                                    {44, 67, 0x4CA7E1},
                                    {68, 73, 5},
                                    {74, 83, 0x3FF},
                                    {84, 85, 0b11}});
  // Radio call sign user, the coding guide's "ABC123": four modified-Baudot
  // characters, then 0010 0011 and the space 1010 in binary-coded decimal.
  const std::string callSign = Make({{26, 26, 1},
                                     {27, 36, 366},
                                     {37, 39, 6},
                                     {40, 75, (Chars({kA, kB, kC, kB1}) << 12) | 0b0010'0011'1010},
                                     {76, 81, kB2}});
  const std::string aviation = Make({{26, 26, 1},
                                     {27, 36, 503},
                                     {37, 39, 1},
                                     {40, 81, Chars({kSpace, kN, kB1, kB2, kB3, kB4, kB5})},
                                     {82, 83, 2},
                                     {84, 85, 1}});
  const std::string national = Make({{25, 25, 1},
                                     {27, 36, 227},
                                     {37, 40, 11},
                                     {41, 58, 0x2ABCD},
                                     {59, 71, 0b0'1111111'00000},
                                     {72, 85, 0b0'11111111'00000},
                                     {107, 112, 0b110'1'0'1},
                                     {127, 132, 0b101101}});
  const Row rows[] = {
      {usEpirb, "Serial number", "8193"},
      {usEpirb, "National use (bits 64-83)", "10100"},
      {usEpirb, "National use (bits 64-73)", "(none)"},
      {usEpirb, "C/S type approval certificate", "(none)"},
      {usEpirb, "Auxiliary radio-locating device", "121.5 MHz"},
      {plb, "Serial number", "12345"},
      {plb, "National use (bits 64-73)", "155"},
      {plb, "National use (bits 64-83)", "(none)"},
      {plb, "C/S type approval certificate", "123"},
      {plb, "Auxiliary radio-locating device", "9 GHz SART"},
      {address, "Aircraft 24-bit address", "4CA7E1"},
      {address, "Specific ELT number", "5"},
      {address, "National use (bits 74-83)", "3FF"},
      {address, "C/S type approval certificate", "(none)"},
      {address, "Auxiliary radio-locating device", "other"},
      {callSign, "Identification", "call sign ABC123"},
      {callSign, "Specific beacon number", "2"},
      {callSign, "Auxiliary radio-locating device", "none"},
      {aviation, "Aircraft registration marks", "N12345"},
      {aviation, "Specific ELT number", "2"},
      {national, "Beacon type", "PLB"},
      {national, "Additional data flag", "yes"},
      {national, "Position source", "external navigation device"},
      {national, "121.5 MHz homing", "yes"},
      {national, "National use (bits 127-132)", "2D"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Field(DecodeBeaconDetails(row.hex), row.name), row.value)
        << row.hex << " " << row.name;
}

// What the correction did to each codeword, and which bits the fields are
// then read from.
TEST(BeaconDetails, CodeStatusAndTheBitsThatAreRead) {
  const std::string good = Make({{25, 25, 1},
                                 {27, 36, 227},
                                 {37, 40, 2},
                                 {41, 60, 123456},
                                 {65, 74, 141},
                                 {75, 85, 558},
                                 kStandardPdf2(Offset(1, 10, 5), Offset(0, 5, 2))});
  const char* kFull =
      "long|Standard location EPIRB (MMSI)|227|France|35.42222|139.41444|MMSI 227123456";
  const char* kCoarse =
      "long|Standard location EPIRB (MMSI)|227|France|35.25000|139.50000|MMSI 227123456";
  // Three bits of the second codeword that its corrector cannot repair.
  const std::string badSecond = FlipBeaconBits(good, {84, 100, 117});
  ASSERT_FALSE(BeaconCorrectable(badSecond));
  const std::string badFirst = FlipBeaconBits(good, {3, 20, 41, 70});
  ASSERT_FALSE(BeaconCorrectable(badFirst));
  struct Row {
    std::string hex;
    std::string decided;
  };
  const Row rows[] = {
      {good, std::string("ok|ok|") + kFull},
      {FlipBeaconBits(good, {5}), std::string("corrected 1|ok|") + kFull},
      {FlipBeaconBits(good, {0, 40, 81}), std::string("corrected 3|ok|") + kFull},
      {FlipBeaconBits(good, {82}), std::string("ok|corrected 1|") + kFull},
      {FlipBeaconBits(good, {10, 60, 90, 119}), std::string("corrected 2|corrected 2|") + kFull},
      // only the coarse position survives an uncorrectable second codeword
      {badSecond, std::string("ok|uncorrectable|") + kCoarse},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Decided(row.hex), row.decided) << row.hex;
    EXPECT_EQ(DecodeBeaconDetails(row.hex).messageHex, row.hex == badSecond ? badSecond : good);
  }
  EXPECT_EQ(DecodeBeaconDetails(badSecond).position.note,
            "coarse position only (second codeword uncorrectable)");

  // An uncorrectable first codeword: the message stays as received and its
  // fields are read from it: buffer bit 3 (message bit 28) turns country
  // 227 into 483, buffer bit 20 (message bit 45) takes 32768 off the MMSI.
  const BeaconDetails d = DecodeBeaconDetails(badFirst);
  EXPECT_EQ(BeaconCodeStatusText(d.bch1), "uncorrectable");
  EXPECT_EQ(d.messageHex, badFirst);
  EXPECT_EQ(d.identification, "MMSI 483090688");
}

TEST(BeaconDetails, DigitsThatAreNotHexadecimal) {
  // lower case as upper; a pair that is no number is byte 0; missing
  // digits count as 0; the message keeps its digits upper-case
  const BeaconDetails lower = DecodeBeaconDetails("8e37465e7e235176be20b7a9452bd6");
  EXPECT_EQ(lower.messageHex, "8E37465E7E235176BE20B7A9452BD6");
  EXPECT_EQ(BeaconCodeStatusText(lower.bch1), "ok");
  const BeaconDetails broken = DecodeBeaconDetails("8E37465E7E0000G6F5C2F72820186D");
  EXPECT_EQ(broken.receivedHex, "8E37465E7E000000F5C2F72820186D");
  EXPECT_EQ(BeaconCodeStatusText(broken.bch1), "corrected 2");
  EXPECT_EQ(broken.messageHex, "8E37465E7E000006F5C2F72820186D");
  const BeaconDetails empty = DecodeBeaconDetails("");
  EXPECT_EQ(empty.messageHex, std::string(30, '0'));
  EXPECT_EQ(Decided(""), "ok||short|Spare location protocol|000||||data 000000000000");
}

TEST(BeaconDetailsText, DecimalDegreesRoundHalfAwayFromZero) {
  struct Row {
    int seconds;
    const char* text;
  };
  const Row rows[] = {
      {0, "0.00000"},
      {1, "0.00028"},
      {-1, "-0.00028"},  // 0.000277.. up
      {2, "0.00056"},
      {4, "0.00111"},
      {-4, "-0.00111"},  // 0.00111.. down
      {3600, "1.00000"},
      {-90 * 3600, "-90.00000"},
      {180 * 3600, "180.00000"},
      {35 * 3600 + 25 * 60 + 20, "35.42222"},
      {-(71 * 3600), "-71.00000"},
  };
  for (const Row& row : rows) EXPECT_EQ(BeaconDecimalDegrees(row.seconds), row.text) << row.seconds;
  EXPECT_EQ(BeaconLatitudeDms(-(33 * 3600 + 24 * 60 + 48)),
            "33\xC2\xB0"
            "24'48\" S");
  EXPECT_EQ(BeaconLongitudeDms(71 * 3600),
            "071\xC2\xB0"
            "00'00\" E");
}

TEST(BeaconDetailsText, CsvLineAndSummary) {
  // The first 13 columns as the list has always had them, the others after.
  const std::string first13 =
      "Timing,Position,Message,BCH-1,BCH-2,Format,Protocol,Country,Country name,15 Hex ID,"
      "Latitude,Longitude,Identification";
  EXPECT_EQ(BeaconCsvTitle().substr(0, first13.size() + 1), first13 + ",");
  EXPECT_EQ(BeaconCsvTitle(),
            first13 +
                ",Beacon type,Serial/ELT/beacon number,C/S TA number,National use,"
                "Auxiliary device,Position source,Coarse latitude,Coarse longitude,Notes");
  const BeaconDetails d = DecodeBeaconDetails("8E37465E7E235176BE20B7A9452BD6");
  // timing and position as given, commas (and line breaks) made spaces
  EXPECT_EQ(BeaconCsvLine("2024/01/02 03:04:05", "1,234\r\n", d),
            "2024/01/02 03:04:05,1 234  ,8E37465E7E235176BE20B7A9452BD6,ok,ok,long,"
            "Standard location PLB (serial),227,France,1C6E8CBCFCFFBFF,35.42222,139.41444,"
            "serial 7806 C/S TA 281"
            ",PLB,7806,281,,121.5 MHz,internal navigation device,35.25000,139.50000,");
  // a country name with a comma keeps its column
  EXPECT_EQ(Split(BeaconCsvLine("", "", DecodeBeaconDetails(Make({{27, 36, 445}})))).size(),
            size_t{kBeaconCsvColumns});
  EXPECT_EQ(std::string(CountryCodes::Name(445)).find(','), std::string::npos);

  const std::string summary = BeaconSummaryText(d);
  for (const char* line :
       {"Message: 8E37465E7E235176BE20B7A9452BD6\n", "BCH-2: ok\n", "Country: France\n",
        "Serial number: 7806\n",
        "Position: 35\xC2\xB0"
        "25'20\" N 139\xC2\xB0"
        "24'52\" E\n",
        "Position source: internal navigation device\n", "15 Hex ID: 1C6E8CBCFCFFBFF\n"})
    EXPECT_NE(summary.find(line), std::string::npos) << line;
}

TEST(CountryCodes, AssignedAndUnassigned) {
  struct Row {
    int code;
    const char* name;
  };
  const Row rows[] = {{201, "Albania"},   {227, "France"}, {366, "United States"},
                      {775, "Venezuela"}, {0, ""},         {200, ""},
                      {217, ""},          {1023, ""}};
  for (const Row& row : rows) EXPECT_EQ(CountryCodes::Name(row.code), row.name) << row.code;
}

// The modified-Baudot table: a leading 1 for the letters and the space, a
// leading 0 for the figures, each followed by the teleprinter code with its
// first-sent bit on the left.
TEST(BaudotCode, EveryCharacterOfTheTable) {
  struct Row {
    uint32_t code;
    char c;
  };
  const Row rows[] = {
      {0b111000, 'A'},
      {0b110011, 'B'},
      {0b101110, 'C'},
      {0b110010, 'D'},
      {0b110000, 'E'},
      {0b110110, 'F'},
      {0b101011, 'G'},
      {0b100101, 'H'},
      {0b101100, 'I'},
      {0b111010, 'J'},
      {0b111110, 'K'},
      {0b101001, 'L'},
      {0b100111, 'M'},
      {0b100110, 'N'},
      {0b100011, 'O'},
      {0b101101, 'P'},
      {0b111101, 'Q'},
      {0b101010, 'R'},
      {0b110100, 'S'},
      {0b100001, 'T'},
      {0b111100, 'U'},
      {0b101111, 'V'},
      {0b111001, 'W'},
      {0b110111, 'X'},
      {0b110101, 'Y'},
      {0b110001, 'Z'},
      {0b100100, ' '},
      {0b011000, '-'},
      {0b010111, '/'},
      {0b001101, '0'},
      {0b011101, '1'},
      {0b011001, '2'},
      {0b010000, '3'},
      {0b001010, '4'},
      {0b000001, '5'},
      {0b010101, '6'},
      {0b011100, '7'},
      {0b001100, '8'},
      {0b000011, '9'},
      // codes the table does not use
      {0b000000, '?'},
      {0b100000, '?'},
      {0b011011, '?'},
      {0b111111, '?'},
      {0b000100, '?'},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BaudotCode::Char6(row.code), row.c) << row.code;
    // operator designators leave out the leading 1 of their letters
    if ((row.code & 0x20) && row.c != ' ' && row.c != '?') {
      EXPECT_EQ(BaudotCode::Letter5(row.code & 0x1F), row.c) << row.code;
    }
  }
  EXPECT_EQ(BaudotCode::Letter5(0b00100), '?');  // no blanks in a designator
  EXPECT_EQ(BaudotCode::Text6(Chars({kC, kB1, kSpace}), 3), "C1 ");
  EXPECT_EQ(BaudotCode::Text5(Chars({kX & 31, kY & 31, kA & 31}, 5), 3), "XYA");
}
