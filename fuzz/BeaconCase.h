#pragma once
// One beacon text through the record path's interpretation, with the fast
// corrector held against the literal one on the same message.
#include <cstddef>
#include <cstdint>
#include <string>

namespace mv::fuzz {

// The Info1 text of a D4 record: 30 characters on the channel.
constexpr size_t kBeaconTextLength = 30;

// Runs COSPAS_Info_pickup on the first 30 bytes of the input (fewer when
// the input is shorter) and compares COSPAS2_ErrorCorrect with the literal
// corrector: corrected message and both work buffers; decodes the details
// and checks their CSV line (every column, no line break) and the columns
// after the identification; writes the message twice as KML, GPX and
// GeoJSON, with the bytes after the 30th as its timing text, and checks
// that each map can be read and holds the message's placemarks. Gives a
// description of every difference, empty when there is none.
std::string RunBeaconCase(const uint8_t* data, size_t size);

}  // namespace mv::fuzz
