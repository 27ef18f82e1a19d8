#pragma once
// The texts the windows give their actions, for every front end: the
// tooltip of each button, with the name of its key as the toolkit writes it
// ("Ctrl+Shift+A").
#include <string>
#include <string_view>

namespace mv {

std::string SaveAudioToolTip(std::string_view key);
std::string LabelsToolTip(std::string_view key);

}  // namespace mv
