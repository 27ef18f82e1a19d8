/*
 * Builds the tooltip texts of the save-audio and labels actions, each ending with the given key
 * name in parentheses.
 */
#include "application/ActionTexts.h"

namespace mv {

std::string SaveAudioToolTip(std::string_view key) {
  return "Save the sound of the selected logs as a WAV file, as PLAY plays it (" +
         std::string(key) + ")";
}

std::string LabelsToolTip(std::string_view key) {
  return "Save the shown logs as an audio editors' label file: start and end in seconds, then "
         "time, frequency, mode and VARIOUS (" +
         std::string(key) + ")";
}

}  // namespace mv
