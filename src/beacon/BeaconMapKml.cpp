// KML 2.2: a placemark per message, styled by the state of its codes, and
// a line per beacon heard at more than one position.
#include "beacon/BeaconMap.h"
#include "beacon/BeaconMapParts.h"

namespace mv {

std::string BeaconMapKml(const std::vector<BeaconMapEntry>& entries) {
  using namespace beaconmap;
  const std::vector<Placemark> placemarks = PlacemarksOf(entries);
  // Colours are aabbggrr: green, orange, red for the codes, blue for tracks.
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
      "<Document>\n"
      "<name>Beacon positions</name>\n"
      "<Style id=\"bch-ok\"><IconStyle><color>ff00c000</color></IconStyle></Style>\n"
      "<Style id=\"bch-corrected\"><IconStyle><color>ff00a0ff</color></IconStyle></Style>\n"
      "<Style id=\"bch-uncorrectable\"><IconStyle><color>ff0000ff</color></IconStyle></Style>\n"
      "<Style id=\"track\"><LineStyle><color>ffff8000</color><width>2</width></LineStyle>"
      "</Style>\n";
  for (const Placemark& p : placemarks) {
    // The children in the order the schema gives them.
    s += "<Placemark>\n<name>" + XmlText(p.entry->details.hexId) + "</name>\n";
    s += "<description>" + XmlText(DescriptionOf(p)) + "</description>\n";
    if (!p.entry->time.empty())
      s += "<TimeStamp><when>" + XmlText(p.entry->time) + "</when></TimeStamp>\n";
    s += "<styleUrl>#bch-" + p.status + "</styleUrl>\n";
    s += "<Point><coordinates>" + p.longitude + "," + p.latitude + "</coordinates></Point>\n";
    s += "</Placemark>\n";
  }
  for (const Track& t : TracksOf(placemarks)) {
    s += "<Placemark>\n<name>" + XmlText(t.hexId) + "</name>\n";
    s += "<description>track of " + std::to_string(t.points.size()) + " positions</description>\n";
    s += "<styleUrl>#track</styleUrl>\n<LineString><tessellate>1</tessellate><coordinates>";
    for (size_t n = 0; n < t.points.size(); ++n)
      s += (n ? " " : "") + t.points[n]->longitude + "," + t.points[n]->latitude;
    s += "</coordinates></LineString>\n</Placemark>\n";
  }
  return s + "</Document>\n</kml>\n";
}

}  // namespace mv
