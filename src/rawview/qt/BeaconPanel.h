#pragma once
// Everything one beacon message says, beside the record window: a table of
// fields, a button that copies them as plain text and one that shows the
// message's position in the desktop's map program.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace mv {

class Messages;
class UrlOpener;
struct BeaconDetails;

class BeaconPanel : public QDialog {
  Q_OBJECT
 public:
  BeaconPanel(QWidget* parent, Messages& messages);

  // Shows the fields of `details`, replacing what was shown.
  void ShowDetails(const BeaconDetails& details);
  // Puts the summary of the message shown on the clipboard (Copy, or
  // Ctrl+C anywhere in the panel) and says so.
  void OnCopy();
  // Opens the position as a geo: link; with no program for such links,
  // says so and offers to copy the coordinates instead.
  void OnShowOnMap();
  // The desktop's opener unless a test gives its own.
  void SetUrlOpener(UrlOpener& opener) { urls_ = &opener; }

  // Above the fields: that they come from a message whose first code could
  // not be corrected (hidden otherwise).
  QLabel* WarningLabel = nullptr;
  QTableWidget* Fields = nullptr;
  // What the last Copy did.
  QLabel* StatusLabel = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* MapButton = nullptr;
  QPushButton* CloseButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WireControls();

  Messages& messages_;
  UrlOpener* urls_;
  std::string summary_;
  std::string coordinates_;  // "LAT,LON" in decimal degrees, empty without a position
};

}  // namespace mv
