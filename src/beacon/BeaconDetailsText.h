#pragma once
// The beacon details as text: rows for the detail panel, a plain-text
// summary for the clipboard and one line of the beacon list export.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "beacon/BeaconDetails.h"

namespace mv {

// "ok", "corrected N" or "uncorrectable"; empty for an absent codeword.
std::string BeaconCodeStatusText(const BeaconCodeStatus& status);

// Signed decimal degrees with exactly five decimals, rounded half away
// from zero, always with '.' whatever the locale: "-33.41333".
std::string BeaconDecimalDegrees(int seconds);

// Degrees, minutes and seconds with the hemisphere letter:
// "33°24'48\" S" (latitude) or "071°00'00\" W" (longitude).
std::string BeaconLatitudeDms(int seconds);
std::string BeaconLongitudeDms(int seconds);

// (field name, value) rows for the detail panel, in reading order.
std::vector<std::pair<std::string, std::string>> BeaconFieldList(const BeaconDetails& details);

// The rows of BeaconFieldList as "Name: value" lines, each ending in '\n'.
std::string BeaconSummaryText(const BeaconDetails& details);

// The notes of the message joined by "; ", empty without any.
std::string BeaconNotesText(const BeaconDetails& details);

// Header and one line of the beacon list export; the line has
// kBeaconCsvColumns fields and no line terminator. Commas, CR and LF inside
// a field become spaces. The first 13 columns are those of the first
// version of the list, unchanged, so that readers of it keep working.
inline constexpr int kBeaconCsvColumns = 22;
extern const char* const kBeaconCsvTitles[kBeaconCsvColumns];
std::string BeaconCsvTitle();
std::string BeaconCsvLine(std::string_view timing, std::string_view position,
                          const BeaconDetails& details);
// The fields of that line, one per title (the map files describe each
// placemark by them).
std::array<std::string, kBeaconCsvColumns> BeaconLineFields(std::string_view timing,
                                                            std::string_view position,
                                                            const BeaconDetails& details);

}  // namespace mv
