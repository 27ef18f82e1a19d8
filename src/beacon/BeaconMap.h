#pragma once
// The positions of beacon messages as a map file: KML, GPX or GeoJSON text,
// one placemark per message with a position and a track per beacon heard
// at more than one. Pure functions of their entries, for the companion's
// --beacons-map and the record window's "Save positions" alike.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "beacon/BeaconDetails.h"

namespace mv {

struct BeaconMapEntry {
  // When it was heard, "2021-12-21T22:00:07" (the receiver's clock, no
  // zone), or empty when the recording tells no date.
  std::string time;
  // The record window's timing and position texts, as the list has them.
  std::string timing;
  std::string position;
  BeaconDetails details;
};

enum class BeaconMapFormat { Kml, Gpx, GeoJson };

// The format a file name asks for by its extension (.kml, .gpx, .geojson,
// any case); nothing for any other name.
std::optional<BeaconMapFormat> BeaconMapFormatOf(std::string_view fileName);

// The whole file, UTF-8. Entries without a position, or with one past a
// pole or the date line, are left out; tracks follow the entries' order.
std::string BeaconMapText(BeaconMapFormat format, const std::vector<BeaconMapEntry>& entries);
std::string BeaconMapKml(const std::vector<BeaconMapEntry>& entries);
std::string BeaconMapGpx(const std::vector<BeaconMapEntry>& entries);
std::string BeaconMapGeoJson(const std::vector<BeaconMapEntry>& entries);

}  // namespace mv
