#pragma once
// Both windows' places and sizes, whether the record window was open, the
// folder each dialog chose last and READ WHOLE, kept between runs in an .ini file
// under the user's profile (%APPDATA%\moltravesco\moltravesco.ini), as the
// Linux program keeps them in its settings file.
#include <string>

namespace mv::win {

class MainFrame;

class WindowPlaces {
 public:
  explicit WindowPlaces(std::wstring iniPath) : path_(std::move(iniPath)) {}
  // The user's file; empty when the profile has no application data folder.
  static std::wstring UserFile();

  struct Restored {
    bool recordsOpen = false;  // the record window was open
    bool maximized = false;    // the main window was maximized
  };
  // Before the main window is shown: both windows' places and the folders.
  Restored Restore(MainFrame& form) const;
  // When the main window closes, both windows still as the user left them.
  void Save(MainFrame& form) const;

 private:
  std::wstring path_;
};

}  // namespace mv::win
