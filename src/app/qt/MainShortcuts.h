#pragma once
// The main window's keys. Each key acts through the control it stands for
// (a disabled button ignores its key too), and the control's tooltip names
// the key.
class QShortcut;
class QWidget;

namespace mv {

struct MainControls;

struct MainShortcuts {
  QShortcut* Open = nullptr;           // Ctrl+O, OPEN FILE
  QShortcut* Export = nullptr;         // Ctrl+E, EXPORT
  QShortcut* SaveAs = nullptr;         // Ctrl+Shift+S, SAVE AS ..
  QShortcut* EditName = nullptr;       // F2, the focus to the name edit
  QShortcut* FindFreq = nullptr;       // Ctrl+F, the frequency filter
  QShortcut* Records = nullptr;        // Ctrl+R, the record window
  QShortcut* Quit = nullptr;           // Ctrl+Q, CLOSE
  QShortcut* CloseWindow = nullptr;    // Ctrl+W, CLOSE
  QShortcut* Stop = nullptr;           // Esc, stops any sound (and leaves a filter box)
  QShortcut* ReadWhole = nullptr;      // Ctrl+Shift+W, READ WHOLE on or off
  QShortcut* Grid = nullptr;           // Ctrl+G, the keyboard back to the log grid
  QShortcut* TimelineFocus = nullptr;  // Ctrl+T, the keyboard to the timeline
  QShortcut* Back = nullptr;           // Ctrl+Left, the sound or position 5 s back
  QShortcut* Ahead = nullptr;          // Ctrl+Right, 5 s ahead
  QShortcut* NextBeacon = nullptr;     // Ctrl+B, the position to the next beacon
  QShortcut* PrevBeacon = nullptr;     // Ctrl+Shift+B, to the previous one
  QShortcut* Pause = nullptr;          // Ctrl+Space, pause and resume from anywhere
  QShortcut* SaveAudio = nullptr;      // Ctrl+Shift+A, SAVE AUDIO
  QShortcut* Labels = nullptr;         // Ctrl+Shift+L, LABELS
};

// Creates the keys on `form` and writes the tooltips of the controls `c`.
MainShortcuts BuildMainShortcuts(QWidget* form, const MainControls& c);

}  // namespace mv
