// The companion's timeline drawing, a module of its own (see ScanTimeline):
// it brings Qt Gui, which the companion loads only for --timeline.
#include <optional>
#include <string>

#include "app/cli/TimelineModule.h"
#include "timeline/qt/TimelineImage.h"

extern "C" __attribute__((visibility("default"))) bool MvTimelinePng(
    const mv::TimelineSource* source, int width, int height, std::string* png) {
  const std::optional<std::string> picture = mv::TimelinePng(*source, width, height);
  if (!picture) return false;
  *png = *picture;
  return true;
}
