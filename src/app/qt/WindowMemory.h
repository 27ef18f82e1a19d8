#pragma once
// What the program remembers between runs: where both windows were and how
// big, whether the record window was open, and the folder each dialog chose
// last. Read at start, written when the main window closes.
class QSettings;

namespace mv {

class MainWindow;

class WindowMemory {
 public:
  // Writes to `settings` when `form` closes; both must outlive this.
  WindowMemory(MainWindow& form, QSettings& settings);

  // Before the main window shows: places and sizes, dialog folders.
  void RestoreBeforeShow();
  // After it shows: the record window, when it was open.
  void RestoreAfterShow();
  void Save();

 private:
  MainWindow& form_;
  QSettings& settings_;
};

}  // namespace mv
