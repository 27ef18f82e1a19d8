/*
 * Writes the tooltips of the main window's MODE boxes, mode buttons, VARIOUS filter, LIBRARY,
 * volume and speed. ModeBoxCoverage builds each MODE box's mode list, and SetMainToolTips puts
 * that list into the box's tooltip. The analogue box gets a fixed text. Every other box lists the
 * names of the kRxModeTable entries assigned to it, in table order, joined by commas.
 */
#include "app/qt/MainToolTips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/qt/MainControls.h"
#include "view/RxModeTable.h"

namespace mv {

QString ModeBoxCoverage(int box) {
  // The analogue box admits every demodulation the receiver names; the
  // grid shows the word in the MODE column (the automatic mode as NFM).
  if (box == kModeBoxAnalog)
    return QStringLiteral(
        "NFM, WFM, AM, USB, LSB, CW (analogue: level, noise, CTCSS or DCS "
        "squelch; the automatic mode counts as NFM)");
  // A box with no entry in the table gets an empty list.
  QStringList names;
  for (const RxModeEntry& e : kRxModeTable)
    if (e.Box == box) names << QString::fromLatin1(e.Name);
  if (box == kModeBoxDmr) return names.join(QStringLiteral(", ")) + QStringLiteral(" (both slots)");
  return names.join(QStringLiteral(", "));
}

void SetMainToolTips(const MainControls& c, QPushButton& library) {
  const auto boxes = c.ModeBoxes();
  // Indexes ModeBoxes from 0 to kModeFilterCount - 1, so it must hold at least that many boxes.
  for (int box = 0; box < kModeFilterCount; ++box)
    boxes[static_cast<size_t>(box)]->setToolTip(
        QStringLiteral("Show the logs received in %1").arg(ModeBoxCoverage(box)));
  c.ModeAllONButton->setToolTip(QStringLiteral("Tick every MODE box: logs of every mode shown"));
  c.ModeAllOFFButton->setToolTip(
      QStringLiteral("Untick every MODE box: no log shown until a box is ticked"));
  c.CodeAllCheckBox->setToolTip(QStringLiteral(
      "Untick to show only the logs whose VARIOUS text holds the text typed on the left"));
  c.CodeEdit->setToolTip(
      QStringLiteral("Text the VARIOUS column must hold (a tone, code, talk group, user ...), "
                     "e.g. CTCSS:88.5 or ColorCode:01; Esc goes back to the list"));
  library.setToolTip(QStringLiteral(
      "Search the logs of many recordings at once: the library of indexed folders (Ctrl+L)"));
  c.VolumeSlider->setToolTip(QStringLiteral("The volume of every sound the program plays"));
  c.SpeedBox->setToolTip(QStringLiteral(
      "Play at 1x, 1.5x or 2x speed (faster is also higher: the pitch is not kept)"));
}

}  // namespace mv
