#include "library/LibraryBeacons.h"

#include <string_view>
#include <vector>

#include <algorithm>
#include <cctype>

#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "beacon/CountryCodes.h"
#include "library/CsvField.h"
#include "library/SqliteStatement.h"
#include "output/CsvText.h"
#include "platform/DateTime.h"

namespace mv {
namespace {

// Stored and searched date-times come from the same whole-second texts.
constexpr double kTimeSlack = 0.0005 / 86400;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 5 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields of the stored --beacons line the view shows: the line was
// made by the decoder when the recording was indexed, and commas inside a
// field became spaces, so a comma always ends one.
void TakeDecodedFields(BeaconHit& hit) {
  static const auto column = [](std::string_view title) {
    for (int c = 0; c < kBeaconCsvColumns; ++c)
      if (title == kBeaconCsvTitles[c]) return static_cast<size_t>(c);
    return size_t{0};
  };
  static const size_t identification = column("Identification");
  static const size_t latitude = column("Latitude"), longitude = column("Longitude");
  std::vector<std::string_view> fields;
  std::string_view line = hit.DetailsCsv;
  for (size_t comma; (comma = line.find(',')) != std::string_view::npos;) {
    fields.push_back(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  fields.push_back(line);
  const auto field = [&](size_t c) {
    return c < fields.size() ? std::string(fields[c]) : std::string();
  };
  hit.Identification = field(identification);
  hit.Latitude = field(latitude);
  hit.Longitude = field(longitude);
}

}  // namespace

void ForEachBeaconHit(const LibraryDatabase& db, const BeaconQuery& q,
                      const std::function<void(const BeaconHit&)>& onHit) {
  std::string where;
  const auto and_ = [&where](const char* cond) {
    where += where.empty() ? " WHERE " : " AND ";
    where += cond;
  };
  std::string country = q.Country;
  const bool byCode = AllDigits(country);
  if (byCode) country = std::string(CountryCodes::Name(std::stoi(country)));
  if (!q.IdText.empty()) and_("instr(upper(b.hex_id), ?1) > 0");
  if (!q.Country.empty()) and_(byCode ? "b.country = ?2" : "instr(upper(b.country), ?2) > 0");
  if (!q.ProtocolFamily.empty()) and_("substr(upper(b.protocol), 1, length(?3)) = ?3");
  if (q.From) and_("b.time >= ?4");
  if (q.To) and_("b.time <= ?5");
  SqliteStatement s(db.Handle(),
                    "SELECT r.id, r.path, b.record_index, b.byte_pos, b.time, b.hex_id, "
                    "b.country, b.protocol, b.details_csv, b.timing_text, b.position_text, "
                    "b.message_hex "
                    "FROM beacons b JOIN recordings r ON r.id = b.recording_id" +
                        where + " ORDER BY r.path, b.record_index");
  if (!q.IdText.empty()) s.BindText(1, Upper(q.IdText));
  if (!q.Country.empty()) s.BindText(2, byCode ? country : Upper(country));
  if (!q.ProtocolFamily.empty()) s.BindText(3, Upper(q.ProtocolFamily));
  if (q.From) s.BindReal(4, *q.From - kTimeSlack);
  if (q.To) s.BindReal(5, *q.To + kTimeSlack);
  BeaconHit hit;
  while (s.Step()) {
    hit.RecordingId = s.Int(0);
    hit.Path = s.Bytes(1);
    hit.RecordIndex = static_cast<int>(s.Int(2));
    hit.BytePosition = s.Int(3);
    hit.Time = s.IsNull(4) ? std::nullopt : std::optional<double>(s.Real(4));
    hit.HexId = s.Bytes(5);
    hit.Country = s.Bytes(6);
    hit.Protocol = s.Bytes(7);
    hit.DetailsCsv = s.Bytes(8);
    hit.TimingText = s.Bytes(9);
    hit.PositionText = s.Bytes(10);
    hit.MessageHex = s.Bytes(11);
    TakeDecodedFields(hit);
    onHit(hit);
  }
}

BeaconMapEntry BeaconMapEntryOf(const BeaconHit& hit) {
  // xsd:dateTime, whatever separators the user's locale has.
  return {hit.Time ? FormatDateTime("yyyy-mm-ddThh:nn:ss", *hit.Time, {'-', ':'}) : std::string(),
          hit.TimingText, hit.PositionText, DecodeBeaconDetails(hit.MessageHex)};
}

std::string BeaconSearchCsvTitle(Charset cs) {
  return EncodeForCharset("File," + BeaconCsvTitle(), cs) + "\r\n";
}

void AppendBeaconSearchCsvLine(std::string& out, const BeaconHit& hit, Charset cs) {
  AppendCsvField(out, hit.Path);
  // The stored line is the --beacons line, whose fields never hold a
  // comma: each is written again as a field of the library's own CSV.
  const std::string details = EncodeForCharset(hit.DetailsCsv, cs);
  for (size_t at = 0;;) {
    const size_t comma = details.find(',', at);
    out += ',';
    AppendCsvField(out, std::string_view(details).substr(at, comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  out += "\r\n";
}

}  // namespace mv
