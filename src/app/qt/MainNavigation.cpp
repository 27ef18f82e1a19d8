/*
 * Turns keys from the timeline strip, and jumps to beacons or logs, into moves of the play
 * position. A beacon or log target is found from the session's records and the log grid.
 * MainPlayback's position is then set there, and the record window or log grid selects it. The
 * current point is taken from the playing sound first, then from a pause, then from the play
 * position.
 */
#include "app/qt/MainNavigation.h"

#include <algorithm>
#include <climits>

#include "app/qt/MainPlayback.h"
#include "app/qt/RecordWindow.h"
#include "platform/qt/TextGrid.h"
#include "recording/RawInfo.h"
#include "session/RecordingSession.h"

namespace mv {
namespace {

// The beacon record nearest after (dir 1) or before (-1) file position
// `from`, or -1.
int NearestBeacon(const RecordingSession& s, int64_t from, int dir) {
  // Scans every record once. A beacon lying exactly at `from` is skipped by the strict comparison,
  // so pressing B again moves on to the next one. Among beacons at equal positions, the lowest
  // index wins.
  int best = -1;
  for (int i = 0; i < s.RawCount(); ++i) {
    const TRawInfo& r = s.RawData(i);
    if (r.DataType != kHuzuiTypeD4) continue;
    if (dir > 0 ? r.Position <= from : r.Position >= from) continue;
    if (best < 0 ||
        (dir > 0 ? r.Position < s.RawData(best).Position : r.Position > s.RawData(best).Position))
      best = i;
  }
  return best;
}

}  // namespace

MainNavigation::MainNavigation(RecordingSession& session, TextGrid& grid, RecordWindow& records,
                               MainPlayback& sound, std::function<void()> play,
                               std::function<void()> space, QObject* parent)
    : QObject(parent),
      session_(session),
      grid_(grid),
      records_(records),
      sound_(sound),
      play_(std::move(play)),
      space_(std::move(space)) {}

void MainNavigation::OnStripKey(int key, Qt::KeyboardModifiers modifiers) {
  // Shift reverses only N and B; Left and Right always jump by kJumpSeconds either way.
  const int dir = (modifiers & Qt::ShiftModifier) ? -1 : 1;
  switch (key) {
    case Qt::Key_Space: space_(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: play_(); break;
    case Qt::Key_Left: sound_.Jump(-kJumpSeconds); break;
    case Qt::Key_Right: sound_.Jump(kJumpSeconds); break;
    case Qt::Key_B: GoToBeacon(dir); break;
    case Qt::Key_N: GoToLog(dir); break;
    default: break;
  }
}

bool MainNavigation::GoToBeacon(int dir) {
  // With nothing playing, paused or set, forward starts from -1 so the first beacon counts, and
  // backward starts from INT64_MAX so the last one does.
  const int64_t from = sound_.PlayingAt().value_or(
      sound_.PausedAt().value_or(sound_.Position().value_or(dir > 0 ? -1 : INT64_MAX)));
  const int record = NearestBeacon(session_, from, dir);
  if (record < 0) return false;
  sound_.Stop();
  sound_.SetPosition(session_.RawData(record).Position);
  // The record grid's row is the record index plus one.
  records_.RecordGrid->SetSelection(record + 1, record + 1);
  return true;
}

void MainNavigation::GoToLog(int dir) {
  const int rows = session_.ShownLogCount();
  if (rows == 0) return;
  // Log rows run from 1 to the shown count, so at either end the selection stays put: N on the
  // last row selects it again and the position returns to its start.
  const int row = std::clamp(grid_.SelectionTop() + dir, 1, rows);
  grid_.SetSelection(row, row);
  sound_.SetPosition(session_.LogInfo(session_.LogAtRow(row)).StartPos);
}

void MainNavigation::OpenBeacon(int record) {
  records_.RecordGrid->SetSelection(record + 1, record + 1);
  records_.OnRecordActivated();
}

}  // namespace mv
