#include "beacon/BeaconMap.h"

#include <cstdlib>
#include <map>

#include "beacon/BeaconDetailsText.h"
#include "beacon/BeaconMapParts.h"

namespace mv {
namespace beaconmap {
namespace {

const char* StatusOf(const BeaconDetails& d) {
  using State = BeaconCodeStatus::State;
  if (d.bch1.state == State::Uncorrectable || d.bch2.state == State::Uncorrectable)
    return "uncorrectable";
  if (d.bch1.state == State::Corrected || d.bch2.state == State::Corrected) return "corrected";
  return "ok";
}

// Length of the UTF-8 sequence that starts at text[i] and is one of the
// characters XML 1.0 may hold; 0 when it is not.
size_t ValidSequence(std::string_view text, size_t i) {
  const auto at = [&](size_t k) -> unsigned {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
  };
  const auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return at(k) >= lo && at(k) <= hi;
  };
  const unsigned c = at(0);
  if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n') ? 1 : 0;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;                  // no surrogates
  if (c == 0xEF && at(1) == 0xBF && (at(2) == 0xBE || at(2) == 0xBF)) return 0;  // U+FFFE/F
  if (c >= 0xE1 && c <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

}  // namespace

std::vector<Placemark> PlacemarksOf(const std::vector<BeaconMapEntry>& entries) {
  std::vector<Placemark> out;
  for (const BeaconMapEntry& e : entries) {
    const BeaconPosition& p = e.details.position;
    if (!p.present || std::abs(p.latitudeSeconds) > 90 * 3600 ||
        std::abs(p.longitudeSeconds) > 180 * 3600)
      continue;
    Placemark m;
    m.entry = &e;
    m.latitude = BeaconDecimalDegrees(p.latitudeSeconds);
    // The date line is one meridian; GPX takes it only as -180.
    m.longitude =
        BeaconDecimalDegrees(p.longitudeSeconds == 180 * 3600 ? -180 * 3600 : p.longitudeSeconds);
    m.status = StatusOf(e.details);
    const std::array<std::string, kBeaconCsvColumns> values =
        BeaconLineFields(e.timing, e.position, e.details);
    for (size_t n = 0; n < values.size(); ++n)
      if (!values[n].empty()) m.columns.emplace_back(kBeaconCsvTitles[n], values[n]);
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Track> TracksOf(const std::vector<Placemark>& placemarks) {
  std::vector<Track> tracks;
  std::map<std::string, size_t> index;
  for (const Placemark& p : placemarks) {
    const std::string& id = p.entry->details.hexId;
    auto [it, added] = index.emplace(id, tracks.size());
    if (added) tracks.push_back({id, {}});
    tracks[it->second].points.push_back(&p);
  }
  std::erase_if(tracks, [](const Track& t) { return t.points.size() < 2; });
  return tracks;
}

std::string DescriptionOf(const Placemark& p) {
  std::string s;
  for (const auto& [title, value] : p.columns) s += (s.empty() ? "" : "\n") + title + ": " + value;
  return s;
}

std::string CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = ValidSequence(text, i);
    if (n == 0) {
      out += '?';
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : CleanText(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : CleanText(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out + "\"";
}

}  // namespace beaconmap

std::optional<BeaconMapFormat> BeaconMapFormatOf(std::string_view fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string ext;
  for (char c : fileName.substr(dot + 1))
    ext += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (ext == "kml") return BeaconMapFormat::Kml;
  if (ext == "gpx") return BeaconMapFormat::Gpx;
  if (ext == "geojson") return BeaconMapFormat::GeoJson;
  return std::nullopt;
}

std::string BeaconMapText(BeaconMapFormat format, const std::vector<BeaconMapEntry>& entries) {
  switch (format) {
    case BeaconMapFormat::Kml: return BeaconMapKml(entries);
    case BeaconMapFormat::Gpx: return BeaconMapGpx(entries);
    case BeaconMapFormat::GeoJson: break;
  }
  return BeaconMapGeoJson(entries);
}

}  // namespace mv
