#include "app/cli/ScanTimeline.h"

#include <charconv>
#include <vector>

#include "session/RecordingSession.h"

#ifdef MV_TIMELINE_PICTURES
#include "app/cli/TimelineModule.h"
#include "sys/SharedModule.h"
#endif

namespace mv {

#ifdef MV_TIMELINE_PICTURES
namespace {

// The drawing, loaded on first use and kept for the rest of the run.
TimelinePngFunction DrawingFunction(std::string& why) {
  static SharedModule module;
  static TimelinePngFunction draw = nullptr;
  static std::string error;
  static bool tried = false;
  if (!tried) {
    tried = true;
    const std::string folder = SharedModule::ProgramFolder();
    if (module.Load({folder + kTimelineModuleFile,
                     folder + "../lib/moltravesco/modules/" + kTimelineModuleFile})) {
      draw = reinterpret_cast<TimelinePngFunction>(module.Symbol(kTimelineModuleFunction));
      if (!draw) error = std::string(kTimelineModuleFile) + " has no " + kTimelineModuleFunction;
    } else {
      error = module.Error();
    }
  }
  why = error;
  return draw;
}

}  // namespace
#endif

bool TimelinePictureAvailable(std::string& why) {
#ifdef MV_TIMELINE_PICTURES
  return DrawingFunction(why) != nullptr;
#else
  why = "built without Qt";
  return false;
#endif
}

bool ParseTimelineSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto number = [](std::string_view digits, int& out) {
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, out);
    return !digits.empty() && ec == std::errc() && ptr == end && out >= 1 && out <= 16384;
  };
  return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

std::optional<std::string> TimelinePicture(const RecordingSession& session, int width, int height) {
#ifdef MV_TIMELINE_PICTURES
  // The grid rows hold the logs the filter admits, in table order.
  const std::vector<int>& shown = session.ShownLogs();
  TimelineSource source;
  source.Envelope = &session.Envelope();
  source.Logs = {session.Logs(), static_cast<size_t>(session.LogCount())};
  source.Shown = shown;
  source.Records = {&session.RawData(0), static_cast<size_t>(session.RawCount())};
  std::string why;
  const TimelinePngFunction draw = DrawingFunction(why);
  std::string png;
  if (!draw || !draw(&source, width, height, &png)) return std::nullopt;
  return png;
#else
  (void)session;
  (void)width;
  (void)height;
  return std::nullopt;
#endif
}

}  // namespace mv
