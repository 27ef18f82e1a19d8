#include "beacon/BeaconDetailsText.h"

#include <cstdlib>

namespace mv {
namespace {

std::string Padded(int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

std::string Dms(int seconds, int degreeDigits, char ahead, char behind) {
  const int a = std::abs(seconds);
  return Padded(a / 3600, degreeDigits) + "\xC2\xB0" + Padded(a % 3600 / 60, 2) + "'" +
         Padded(a % 60, 2) + "\" " + (seconds < 0 ? behind : ahead);
}

std::string CsvField(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ',' || c == '\r' || c == '\n') c = ' ';
  return s;
}

bool HasPosition(const BeaconDetails& d) { return d.position.present; }

}  // namespace

std::string BeaconCodeStatusText(const BeaconCodeStatus& status) {
  switch (status.state) {
    case BeaconCodeStatus::State::Ok: return "ok";
    case BeaconCodeStatus::State::Corrected:
      return "corrected " + std::to_string(status.correctedBits);
    case BeaconCodeStatus::State::Uncorrectable: return "uncorrectable";
    case BeaconCodeStatus::State::Absent: break;
  }
  return {};
}

std::string BeaconDecimalDegrees(int seconds) {
  // Hundred-thousandths of a degree are seconds * 250 / 9; nine being odd,
  // no value lies exactly half-way, and rounding the magnitude to nearest
  // rounds half away from zero. Integer arithmetic keeps it exact.
  const long long scaled = (std::llabs(seconds) * 250LL + 4) / 9;
  std::string s = (seconds < 0 && scaled != 0) ? "-" : "";
  s += std::to_string(scaled / 100000) + "." + Padded(static_cast<int>(scaled % 100000), 5);
  return s;
}

std::string BeaconLatitudeDms(int seconds) { return Dms(seconds, 2, 'N', 'S'); }
std::string BeaconLongitudeDms(int seconds) { return Dms(seconds, 3, 'E', 'W'); }

std::vector<std::pair<std::string, std::string>> BeaconFieldList(const BeaconDetails& d) {
  std::vector<std::pair<std::string, std::string>> rows;
  rows.emplace_back("Message", d.messageHex);
  if (d.receivedHex != d.messageHex) rows.emplace_back("Received", d.receivedHex);
  rows.emplace_back("BCH-1", BeaconCodeStatusText(d.bch1));
  if (d.longMessage) rows.emplace_back("BCH-2", BeaconCodeStatusText(d.bch2));
  rows.emplace_back("Format", d.longMessage ? "long" : "short");
  rows.emplace_back("Protocol flag",
                    d.userProtocol ? "1 (user protocols)" : "0 (location protocols)");
  rows.emplace_back("Protocol code", std::to_string(d.protocolCode));
  rows.emplace_back("Protocol", d.protocolName);
  if (!d.beaconType.empty()) rows.emplace_back("Beacon type", d.beaconType);
  rows.emplace_back("Country code", Padded(d.countryCode, 3));
  rows.emplace_back("Country", d.countryName);
  rows.emplace_back("Identification", d.identification);
  for (const auto& field : d.fields) rows.push_back(field);
  if (HasPosition(d)) {
    rows.emplace_back("Position", BeaconLatitudeDms(d.position.latitudeSeconds) + " " +
                                      BeaconLongitudeDms(d.position.longitudeSeconds));
    rows.emplace_back("Latitude", BeaconDecimalDegrees(d.position.latitudeSeconds));
    rows.emplace_back("Longitude", BeaconDecimalDegrees(d.position.longitudeSeconds));
    if (!d.position.note.empty()) rows.emplace_back("Position note", d.position.note);
  } else if (!d.position.note.empty()) {
    rows.emplace_back("Position", d.position.note);
  }
  if (d.coarse.present) {
    rows.emplace_back("Coarse latitude", BeaconDecimalDegrees(d.coarse.latitudeSeconds));
    rows.emplace_back("Coarse longitude", BeaconDecimalDegrees(d.coarse.longitudeSeconds));
  }
  if (!d.positionSource.empty()) rows.emplace_back("Position source", d.positionSource);
  if (!d.homing121.empty()) rows.emplace_back("121.5 MHz homing", d.homing121);
  rows.emplace_back("15 Hex ID", d.hexId);
  if (!d.notes.empty()) rows.emplace_back("Notes", BeaconNotesText(d));
  return rows;
}

std::string BeaconSummaryText(const BeaconDetails& d) {
  std::string s;
  for (const auto& [name, value] : BeaconFieldList(d)) s += name + ": " + value + "\n";
  return s;
}

std::string BeaconNotesText(const BeaconDetails& d) {
  std::string s;
  for (const std::string& note : d.notes) s += (s.empty() ? "" : "; ") + note;
  return s;
}

const char* const kBeaconCsvTitles[kBeaconCsvColumns] = {"Timing",
                                                         "Position",
                                                         "Message",
                                                         "BCH-1",
                                                         "BCH-2",
                                                         "Format",
                                                         "Protocol",
                                                         "Country",
                                                         "Country name",
                                                         "15 Hex ID",
                                                         "Latitude",
                                                         "Longitude",
                                                         "Identification",
                                                         "Beacon type",
                                                         "Serial/ELT/beacon number",
                                                         "C/S TA number",
                                                         "National use",
                                                         "Auxiliary device",
                                                         "Position source",
                                                         "Coarse latitude",
                                                         "Coarse longitude",
                                                         "Notes"};

std::string BeaconCsvTitle() {
  std::string title;
  for (const char* t : kBeaconCsvTitles) {
    if (!title.empty()) title += ',';
    title += t;
  }
  return title;
}

std::array<std::string, kBeaconCsvColumns> BeaconLineFields(std::string_view timing,
                                                            std::string_view position,
                                                            const BeaconDetails& d) {
  return {
      CsvField(timing),
      CsvField(position),
      CsvField(d.messageHex),
      BeaconCodeStatusText(d.bch1),
      BeaconCodeStatusText(d.bch2),
      d.longMessage ? "long" : "short",
      CsvField(d.protocolName),
      Padded(d.countryCode, 3),
      CsvField(d.countryName),
      d.hexId,
      HasPosition(d) ? BeaconDecimalDegrees(d.position.latitudeSeconds) : "",
      HasPosition(d) ? BeaconDecimalDegrees(d.position.longitudeSeconds) : "",
      CsvField(d.identification),
      CsvField(d.beaconType),
      CsvField(d.beaconNumber),
      CsvField(d.typeApproval),
      CsvField(d.nationalUse),
      CsvField(d.auxiliaryDevice),
      CsvField(d.positionSource),
      d.coarse.present ? BeaconDecimalDegrees(d.coarse.latitudeSeconds) : "",
      d.coarse.present ? BeaconDecimalDegrees(d.coarse.longitudeSeconds) : "",
      CsvField(BeaconNotesText(d)),
  };
}

std::string BeaconCsvLine(std::string_view timing, std::string_view position,
                          const BeaconDetails& d) {
  const std::array<std::string, kBeaconCsvColumns> fields = BeaconLineFields(timing, position, d);
  std::string line = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) {
    line += ',';
    line += fields[i];
  }
  return line;
}

}  // namespace mv
