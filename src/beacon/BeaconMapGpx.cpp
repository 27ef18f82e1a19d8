// GPX 1.1: a waypoint per message and a track per beacon heard at more
// than one position.
#include "beacon/BeaconMap.h"
#include "beacon/BeaconMapParts.h"

namespace mv {
namespace {

std::string Point(const char* element, const beaconmap::Placemark& p) {
  return std::string("<") + element + " lat=\"" + p.latitude + "\" lon=\"" + p.longitude + "\">";
}

std::string TimeOf(const beaconmap::Placemark& p) {
  if (p.entry->time.empty()) return {};
  return "<time>" + beaconmap::XmlText(p.entry->time) + "</time>";
}

}  // namespace

std::string BeaconMapGpx(const std::vector<BeaconMapEntry>& entries) {
  using namespace beaconmap;
  const std::vector<Placemark> placemarks = PlacemarksOf(entries);
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"moltravesco\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "<metadata><name>Beacon positions</name></metadata>\n";
  for (const Placemark& p : placemarks) {
    // The children in the order the schema gives them.
    s += Point("wpt", p) + "\n";
    if (!p.entry->time.empty()) s += TimeOf(p) + "\n";
    s += "<name>" + XmlText(p.entry->details.hexId) + "</name>\n";
    s += "<desc>" + XmlText(DescriptionOf(p)) + "</desc>\n";
    s += "<type>BCH " + p.status + "</type>\n</wpt>\n";
  }
  for (const Track& t : TracksOf(placemarks)) {
    s += "<trk><name>" + XmlText(t.hexId) + "</name><trkseg>\n";
    for (const Placemark* p : t.points) s += Point("trkpt", *p) + TimeOf(*p) + "</trkpt>\n";
    s += "</trkseg></trk>\n";
  }
  return s + "</gpx>\n";
}

}  // namespace mv
