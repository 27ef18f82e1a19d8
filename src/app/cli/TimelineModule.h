#pragma once
// What the timeline module exports, as the companion calls it once loaded:
// the PNG of the strip into `png`; false when it could not be drawn.
#include <string>

#include "timeline/TimelineScene.h"

// The module's file, in the companion's folder (the build tree) or in
// ../lib/moltravesco/modules beside it (an installed package).
inline constexpr const char* kTimelineModuleFile = "moltravesco-timeline.so";
inline constexpr const char* kTimelineModuleFunction = "MvTimelinePng";

using TimelinePngFunction = bool (*)(const mv::TimelineSource* source, int width, int height,
                                     std::string* png);
