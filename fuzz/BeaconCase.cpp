#include "BeaconCase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "MapTextCheck.h"
#include "beacon/BeaconDetails.h"
#include "beacon/BeaconDetailsText.h"
#include "beacon/BeaconMap.h"
#include "beacon/CospasDecoder.h"
#include "beacon/CospasText.h"
#include "platform/TextServices.h"
#include "testing/beacon/CospasLiteralCorrector.h"

namespace mv::fuzz {
namespace {

std::string Hex(const uint8_t* p, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += IntToHex(p[i], 2);
  return s;
}

// The columns after the identification against the fields they come from:
// numbers in decimal, national use in hexadecimal, the coarse position the
// refined one starts from, notes without a comma to move a column.
std::string CheckColumns(const BeaconDetails& d) {
  std::string out;
  const auto digits = [](const std::string& s, const char* set) {
    return s.find_first_not_of(set) == std::string::npos;
  };
  if (!digits(d.typeApproval, "0123456789") || d.typeApproval.size() > 4)
    out += "type approval \"" + d.typeApproval + "\"\n";
  if (!digits(d.nationalUse, "0123456789ABCDEF")) out += "national use \"" + d.nationalUse + "\"\n";
  for (const std::string& note : d.notes)
    if (note.empty() || note.find_first_of(",\r\n") != std::string::npos)
      out += "note \"" + note + "\"\n";
  const BeaconPosition& p = d.position;
  const BeaconPosition& c = d.coarse;
  if (c.present &&
      (std::abs(c.latitudeSeconds) > 90 * 3600 || std::abs(c.longitudeSeconds) > 180 * 3600))
    out += "coarse position out of range\n";
  if (p.present && c.present) {
    // Offsets move the coarse position by at most 31 minutes 56 seconds.
    const int most = p.offsetsApplied ? 31 * 60 + 56 : 0;
    if (std::abs(std::abs(p.latitudeSeconds) - std::abs(c.latitudeSeconds)) > most ||
        std::abs(std::abs(p.longitudeSeconds) - std::abs(c.longitudeSeconds)) > most)
      out += "position not near its coarse position\n";
  }
  if (c.present && !p.present) out += "coarse position without a position\n";
  return out;
}

}  // namespace

std::string RunBeaconCase(const uint8_t* data, size_t size) {
  std::string out;
  const std::string text(reinterpret_cast<const char*>(data), std::min(size, kBeaconTextLength));

  // The record path: a fresh decoder, as after program start.
  CospasDecoder viaPickup;
  const CospasTexts texts = viaPickup.COSPAS_Info_pickup(text);
  if (texts.Identity.size() != 23 || texts.Identity.compare(0, 8, "15HexID:") != 0 ||
      texts.Identity.find_first_not_of("0123456789ABCDEF", 8) != std::string::npos)
    out += "identity text \"" + texts.Identity + "\"\n";

  // The same 15 bytes through both correctors.
  const TCospasRaw received = CospasHexToRaw(text);
  if (received[15] != 0) out += "byte 15 of the message is not 0\n";
  TCospasRaw fast = received, literal = received;
  CospasDecoder decoder;
  CospasLiteralCorrector reference;
  decoder.COSPAS2_ErrorCorrect(fast);
  reference.ErrorCorrect(literal);
  if (fast != literal)
    out += "message " + Hex(received.data(), 15) + ": corrected " + Hex(fast.data(), 16) +
           ", literal " + Hex(literal.data(), 16) + "\n";
  if (std::memcmp(decoder.BCH1Buf, reference.BCH1Buf, sizeof decoder.BCH1Buf) != 0)
    out += "BCH1Buf " + Hex(decoder.BCH1Buf, 11) + ", literal " + Hex(reference.BCH1Buf, 11) + "\n";
  if (std::memcmp(decoder.BCH2Buf, reference.BCH2Buf, sizeof decoder.BCH2Buf) != 0)
    out += "BCH2Buf " + Hex(decoder.BCH2Buf, 5) + ", literal " + Hex(reference.BCH2Buf, 5) + "\n";
  // The pickup corrected the same message with the same fresh buffers.
  if (std::memcmp(viaPickup.BCH1Buf, decoder.BCH1Buf, sizeof decoder.BCH1Buf) != 0 ||
      std::memcmp(viaPickup.BCH2Buf, decoder.BCH2Buf, sizeof decoder.BCH2Buf) != 0)
    out += "the pickup left other work buffers than the corrector\n";
  if (texts.Identity != CospasHexId(fast) || texts.Position != CospasPositionText(fast))
    out += "the pickup's texts are not those of the corrected message\n";

  // The detail decoding of the same text: one CSV line of every column.
  const BeaconDetails details = DecodeBeaconDetails(text);
  const std::string line = BeaconCsvLine("t", "p", details);
  if (std::count(line.begin(), line.end(), ',') != kBeaconCsvColumns - 1 ||
      line.find_first_of("\r\n") != std::string::npos)
    out += "CSV line \"" + line + "\"\n";
  if (BeaconSummaryText(details).empty()) out += "empty summary\n";
  out += CheckColumns(details);

  // The same message twice on a map (a track when it has a position), its
  // timing text the input's bytes after the message, whatever they are.
  const std::string timing =
      size > kBeaconTextLength
          ? std::string(reinterpret_cast<const char*>(data) + kBeaconTextLength,
                        size - kBeaconTextLength)
          : std::string();
  const std::string time = size % 2 ? "2021-12-21T22:00:07" : "";
  const std::vector<BeaconMapEntry> entries(2, BeaconMapEntry{time, timing, "0000AC44", details});
  const BeaconPosition& p = details.position;
  const bool onMap = p.present && std::abs(p.latitudeSeconds) <= 90 * 3600 &&
                     std::abs(p.longitudeSeconds) <= 180 * 3600;
  const std::string kml = BeaconMapKml(entries), gpx = BeaconMapGpx(entries),
                    json = BeaconMapGeoJson(entries);
  // The shapes are counted in what the readers parsed, so a text that
  // holds "Point" or "<wpt " inside a name or a description counts nothing.
  std::map<std::string, size_t, std::less<>> kmlElements, gpxElements;
  std::vector<std::string> geometries;
  if (std::string e = XmlProblem(kml, &kmlElements); !e.empty()) out += "KML: " + e + "\n";
  if (std::string e = XmlProblem(gpx, &gpxElements); !e.empty()) out += "GPX: " + e + "\n";
  if (std::string e = JsonProblem(json, &geometries); !e.empty()) out += "GeoJSON: " + e + "\n";
  const auto count = [](const std::map<std::string, size_t, std::less<>>& elements,
                        std::string_view name) {
    const auto it = elements.find(name);
    return it == elements.end() ? size_t{0} : it->second;
  };
  const auto geometryCount = [&](std::string_view type) {
    return static_cast<size_t>(std::count(geometries.begin(), geometries.end(), type));
  };
  const size_t want = onMap ? 2 : 0;
  if (count(kmlElements, "Point") != want || count(kmlElements, "LineString") != want / 2 ||
      count(gpxElements, "wpt") != want || count(gpxElements, "trkpt") != want ||
      geometryCount("Point") != want || geometryCount("LineString") != want / 2 ||
      geometries.size() != want + want / 2)
    out += "map placemarks or tracks not those of the message\n";
  return out;
}

}  // namespace mv::fuzz
