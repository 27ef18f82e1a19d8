// GeoJSON: a point feature per message, carrying every column of the
// beacon list as a property, and a line feature per beacon heard at more
// than one position.
#include "beacon/BeaconMap.h"
#include "beacon/BeaconMapParts.h"

namespace mv {
namespace {

std::string Coordinates(const beaconmap::Placemark& p) {
  return "[" + p.longitude + "," + p.latitude + "]";
}

}  // namespace

std::string BeaconMapGeoJson(const std::vector<BeaconMapEntry>& entries) {
  using namespace beaconmap;
  const std::vector<Placemark> placemarks = PlacemarksOf(entries);
  std::string s = "{\"type\":\"FeatureCollection\",\"features\":[";
  bool first = true;
  auto feature = [&](const std::string& geometry, const std::string& properties) {
    s += first ? "\n" : ",\n";
    first = false;
    s += "{\"type\":\"Feature\",\"geometry\":" + geometry + ",\"properties\":{" + properties + "}}";
  };
  for (const Placemark& p : placemarks) {
    std::string props = "\"name\":" + JsonString(p.entry->details.hexId);
    if (!p.entry->time.empty()) props += ",\"time\":" + JsonString(p.entry->time);
    props += ",\"bch\":" + JsonString(p.status);
    props += ",\"description\":" + JsonString(DescriptionOf(p));
    for (const auto& [title, value] : p.columns)
      props += "," + JsonString(title) + ":" + JsonString(value);
    feature("{\"type\":\"Point\",\"coordinates\":" + Coordinates(p) + "}", props);
  }
  for (const Track& t : TracksOf(placemarks)) {
    std::string line;
    for (const Placemark* p : t.points) line += (line.empty() ? "" : ",") + Coordinates(*p);
    feature("{\"type\":\"LineString\",\"coordinates\":[" + line + "]}",
            "\"name\":" + JsonString(t.hexId) + ",\"track\":true");
  }
  return s + "\n]}\n";
}

}  // namespace mv
