#pragma once
// moltravesco-scan --timeline: the main window's timeline strip of a
// recording drawn into a PNG file, for thumbnails of many recordings.
#include <optional>
#include <string>
#include <string_view>

namespace mv {

class RecordingSession;

constexpr int kTimelineDefaultWidth = 1200;
constexpr int kTimelineDefaultHeight = 120;

// Whether pictures can be drawn: the drawing needs Qt, which a build
// without the windows leaves out, and lives in a module loaded only now
// (the lists never load Qt). `why` says why not.
bool TimelinePictureAvailable(std::string& why);

// Reads WIDTHxHEIGHT (each 1..16384).
bool ParseTimelineSize(std::string_view text, int& width, int& height);

// The PNG of the strip of the recording open in `session` (opened with its
// sample envelope kept), with a bar for every log its filter admits;
// nothing when it could not be drawn.
std::optional<std::string> TimelinePicture(const RecordingSession& session, int width, int height);

}  // namespace mv
