#pragma once
// The toolkit services the windows and their use cases call on, behind
// seams: the real ones for the programs, scripted ones for tests.
namespace mv {

class FileDialogs;
class Messages;
class SoundPlayer;

struct UiServices {
  FileDialogs& dialogs;
  Messages& messages;
  SoundPlayer& player;
};

}  // namespace mv
