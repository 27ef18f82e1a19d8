#pragma once
// The name offered for a recording: its base name up to the first "_",
// the first record's date, time and frequency, and its own extension,
// e.g. REC0001_20190102_030405_0145000kHz.wav.
#include <string>
#include <string_view>

#include "recording/RawInfo.h"

namespace mv {

// Paths are byte strings (UTF-8 on this system); only '/', '.' and '_'
// are looked at, so any other characters pass through unchanged.
std::string_view ExtractFileName(std::string_view path);
std::string_view ExtractFileDir(std::string_view path);  // up to and including the last '/'
std::string_view ExtractFileExt(std::string_view path);  // from the last '.' of the name, or empty

std::string SuggestedName(std::string_view chosenPath, const TRawInfo& first);

}  // namespace mv
