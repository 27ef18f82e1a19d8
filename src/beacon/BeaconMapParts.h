#pragma once
// What the three map writers share: which entries go on the map, their
// texts, and the tracks of beacons heard more than once.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "beacon/BeaconMap.h"

namespace mv::beaconmap {

// An entry that goes on the map, with its texts worked out once.
struct Placemark {
  const BeaconMapEntry* entry;
  std::string latitude;   // decimal degrees, five decimals
  std::string longitude;  // the same; -180 for the date line itself
  std::string status;     // "ok", "corrected" or "uncorrectable", the worse code
  // The columns of the beacon list that have a value, (title, value).
  std::vector<std::pair<std::string, std::string>> columns;
};

// A beacon heard at more than one position: its placemarks in order.
struct Track {
  std::string hexId;
  std::vector<const Placemark*> points;
};

std::vector<Placemark> PlacemarksOf(const std::vector<BeaconMapEntry>& entries);
std::vector<Track> TracksOf(const std::vector<Placemark>& placemarks);

// The columns as "Title: value" lines joined by '\n'.
std::string DescriptionOf(const Placemark& p);

// The text with every byte sequence that is not UTF-8, and every control
// character that XML 1.0 cannot hold, made '?'. Tab and line feed stay.
std::string CleanText(std::string_view text);

// Character data or an attribute value for XML, cleaned and escaped.
std::string XmlText(std::string_view text);

// A JSON string literal, quotes included, cleaned and escaped.
std::string JsonString(std::string_view text);

}  // namespace mv::beaconmap
