/*
 * Creates the main window's keyboard shortcuts on the form and writes the tooltips of the controls
 * they serve, each naming its keys as the platform shows them. The tooltips are built from the
 * shortcuts' own key sequences, so a changed key shows in every text that names it. The function
 * only creates the shortcuts and sets texts; it connects none of them to an action.
 */
#include "app/qt/MainShortcuts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "app/qt/ClickLabel.h"
#include "app/qt/MainControls.h"
#include "application/ActionTexts.h"
#include "timeline/qt/TimelineStrip.h"

namespace mv {
namespace {

// The shortcut is made a child of `form`, so Qt deletes it with the form.
QShortcut* Key(QWidget* form, QKeySequence keys) { return new QShortcut(keys, form); }

// NativeText gives the key as the platform writes it, for example Ctrl+O on Windows and Linux.
QString Named(const QShortcut* key) { return key->key().toString(QKeySequence::NativeText); }

}  // namespace

MainShortcuts BuildMainShortcuts(QWidget* form, const MainControls& c) {
  MainShortcuts k;
  k.Open = Key(form, QKeySequence(Qt::CTRL | Qt::Key_O));
  k.Export = Key(form, QKeySequence(Qt::CTRL | Qt::Key_E));
  k.SaveAs = Key(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  k.EditName = Key(form, QKeySequence(Qt::Key_F2));
  k.FindFreq = Key(form, QKeySequence(Qt::CTRL | Qt::Key_F));
  k.Records = Key(form, QKeySequence(Qt::CTRL | Qt::Key_R));
  k.Quit = Key(form, QKeySequence(Qt::CTRL | Qt::Key_Q));
  k.CloseWindow = Key(form, QKeySequence(Qt::CTRL | Qt::Key_W));
  k.Stop = Key(form, QKeySequence(Qt::Key_Escape));
  k.ReadWhole = Key(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
  k.Grid = Key(form, QKeySequence(Qt::CTRL | Qt::Key_G));
  k.TimelineFocus = Key(form, QKeySequence(Qt::CTRL | Qt::Key_T));
  k.Back = Key(form, QKeySequence(Qt::CTRL | Qt::Key_Left));
  k.Ahead = Key(form, QKeySequence(Qt::CTRL | Qt::Key_Right));
  k.NextBeacon = Key(form, QKeySequence(Qt::CTRL | Qt::Key_B));
  k.PrevBeacon = Key(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
  k.Pause = Key(form, QKeySequence(Qt::CTRL | Qt::Key_Space));
  k.SaveAudio = Key(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  k.Labels = Key(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  // The texts for the sound-saving and label buttons come from the shared action texts, which are
  // given the key's name as a standard string.
  c.SaveAudioButton->setToolTip(
      QString::fromStdString(SaveAudioToolTip(Named(k.SaveAudio).toStdString())));
  c.LabelsButton->setToolTip(QString::fromStdString(LabelsToolTip(Named(k.Labels).toStdString())));

  // Escape's name is read once, as several tooltips below name it.
  const QString esc = Named(k.Stop);
  c.OpenButton->setToolTip(QStringLiteral("Open a recording (%1)").arg(Named(k.Open)));
  c.TextWriteButton->setToolTip(
      QStringLiteral("Write the shown logs as comma-separated text (%1)").arg(Named(k.Export)));
  c.ExitButton->setToolTip(
      QStringLiteral("Close the program (%1 or %2)").arg(Named(k.Quit), Named(k.CloseWindow)));
  c.SaveAsButton->setToolTip(
      QStringLiteral("Copy the recording under another name (%1)").arg(Named(k.SaveAs)));
  c.RenameFileEdit->setToolTip(
      QStringLiteral("The name RENAME gives the recording (%1 to edit, Enter renames)")
          .arg(Named(k.EditName)));
  c.RenameButton->setToolTip(
      QStringLiteral("Rename the recording to the name on the left (%1, then Enter)")
          .arg(Named(k.EditName)));
  c.PlayButton->setToolTip(
      QStringLiteral("Play the selected log (Enter or Space in the list); STOP stops any sound "
                     "(Space or %1)")
          .arg(esc));
  c.FreqAllCheckBox->setToolTip(
      QStringLiteral("Untick to show only the logs with the frequency typed on the left (%1)")
          .arg(Named(k.FindFreq)));
  // The frequency field's tooltip starts from the checkbox's, so the checkbox's tooltip must be
  // set first.
  c.FreqEdit->setToolTip(
      c.FreqAllCheckBox->toolTip() +
      QStringLiteral("; %1 or %2 goes back to the list").arg(esc, Named(k.Grid)));
  // The arguments fill %1 to %6 in order: pause, timeline focus, back, ahead, next beacon and
  // previous beacon.
  c.Timeline->setToolTip(
      QStringLiteral("Click beside the bars to set the play position, Space plays from there "
                     "and pauses (%1 from anywhere); %2 gives the timeline the keyboard: "
                     "+ and - zoom, 0 shows all, Home/End, Left/Right (or %3/%4) jump 5 s, "
                     "N/Shift+N next/previous log, B/Shift+B (or %5/%6) next/previous beacon")
          .arg(Named(k.Pause), Named(k.TimelineFocus), Named(k.Back), Named(k.Ahead),
               Named(k.NextBeacon), Named(k.PrevBeacon)));
  c.FileNameLabel->setToolTip(
      QStringLiteral("Click (or Enter) to play the whole recording; STOP or %1 stops it").arg(esc));
  c.CountLabel->setToolTip(
      QStringLiteral("Click (or Enter) to show the list of embedded information (%1)")
          .arg(Named(k.Records)));
  // The shortcuts are returned by value as pointers; each object stays owned by the form.
  return k;
}

}  // namespace mv
