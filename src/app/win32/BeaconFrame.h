#pragma once
// Everything one beacon message says, beside the record window: a list of
// fields, a button that copies them as plain text and one that shows the
// message's position in the map program the system has for geo: links.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/Messages.h"

namespace mv {
struct BeaconDetails;
}

namespace mv::win {

enum BeaconControlId : int { kIdBeaconFields = 100, kIdBeaconMap, kIdBeaconCopy, kIdBeaconClose };

class BeaconFrame {
 public:
  static void Register(HINSTANCE instance);
  BeaconFrame(HWND owner, Messages& messages);
  ~BeaconFrame();
  BeaconFrame(const BeaconFrame&) = delete;
  BeaconFrame& operator=(const BeaconFrame&) = delete;

  HWND Window() const { return hwnd_; }
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  // Shows the fields of `details`, replacing what was shown.
  void ShowDetails(const BeaconDetails& details);
  void Show();
  // Puts the summary of the message shown on the clipboard.
  void OnCopy();
  // Opens the position as a geo: link; with no program for such links,
  // says so and offers to copy the coordinates instead.
  void OnShowOnMap();
  // The field list's text in row `row` (from 0), column 0 or 1.
  std::wstring FieldText(int row, int col) const;
  int FieldCount() const;

  // Opens a link; the system's shell unless a test gives its own.
  std::function<bool(const std::wstring& url)> OpenUrl;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Layout();

  Messages& messages_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  std::wstring summary_;
  std::wstring coordinates_;  // "LAT,LON" in decimal degrees, empty without a position
};

// Puts `text` on the clipboard as Unicode text; false when it is taken.
bool CopyToClipboard(HWND owner, const std::wstring& text);

}  // namespace mv::win
