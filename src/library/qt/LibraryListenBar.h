#pragma once
// The row of the library window for listening through the results: PLAY
// (from the grid's current row on, each log after the other), PAUSE /
// RESUME, PREVIOUS, NEXT and STOP, with their keys (Ctrl+P, Ctrl+Space,
// Ctrl+Left, Ctrl+Right), the row playing selected in the grid as it
// goes; UNHEARD ONLY and the clearing of the heard marks, which the window
// carries out on the index.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "library/LibrarySearch.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace mv {

class LibraryListener;
class LibraryLogModel;
class SoundPlayer;

struct LibraryListenControls {
  QPushButton* PlayButton = nullptr;
  QPushButton* PauseButton = nullptr;
  QPushButton* PreviousButton = nullptr;
  QPushButton* NextButton = nullptr;
  QPushButton* StopButton = nullptr;
  QCheckBox* UnheardOnlyCheckBox = nullptr;
  QPushButton* ClearHeardButton = nullptr;
  QPushButton* ClearAllHeardButton = nullptr;
  QLabel* NowPlaying = nullptr;
};

class LibraryListenBar : public QWidget {
  Q_OBJECT
 public:
  LibraryListenBar(QTableView* grid, LibraryLogModel* model, QWidget* parent);
  ~LibraryListenBar() override;

  // The program's player; none (the default) leaves the buttons disabled.
  void SetPlayer(SoundPlayer* player);
  LibraryListener* Listener() const { return listener_.get(); }
  const LibraryListenControls& Controls() const { return c_; }
  // The grid's rows were replaced: whatever plays stops.
  void RowsChanged();

  void OnPlay();

 signals:
  // A log was played to its end: the window marks it heard.
  void Heard(const LibraryHit& hit);
  void Failed(const QString& error);

 private:
  void WireKeys();
  void ShowState();
  void FollowRow(int row);

  QTableView* grid_;
  LibraryLogModel* model_;
  LibraryListenControls c_;
  std::unique_ptr<LibraryListener> listener_;
};

}  // namespace mv
