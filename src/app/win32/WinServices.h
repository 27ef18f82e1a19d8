#pragma once
// What the windows ask of the world outside them: dialogs, message boxes,
// the sound device and the remembered places. Tests hand in stand-ins.
#include "app/win32/FileDialogs.h"
#include "app/win32/Messages.h"
#include "platform/sound/SoundPlayer.h"

namespace mv::win {

struct WinServices {
  FileDialogs& dialogs;
  Messages& messages;
  SoundPlayer& player;
};

}  // namespace mv::win
