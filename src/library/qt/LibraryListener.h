#pragma once
// Listening through the results of a search: PLAY plays the chosen log,
// and when it has played to its end the next row of the grid, and so on
// (its sound read from its recording, LogClip.h); NEXT and PREVIOUS skip,
// PAUSE stops where it is and RESUME goes on from there. The next log's
// image is read while the current one plays, so one log follows the other
// without a gap the ear notices. Rows are asked of the window as they are
// needed: the grid fetches its rows as they are scrolled to.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "library/LibrarySearch.h"
#include "library/LogClip.h"

namespace mv {

class SoundPlayer;

class LibraryListener : public QObject {
  Q_OBJECT
 public:
  enum class State { Idle, Playing, Paused };

  // The hit in a grid row (null beyond the rows), and whether more rows
  // can be fetched after the last one (which fetches them).
  struct Rows {
    std::function<const LibraryHit*(int row)> Hit;
    std::function<int()> Count;
    std::function<bool()> FetchMore;
  };

  LibraryListener(SoundPlayer& player, Rows rows, QObject* parent = nullptr);
  ~LibraryListener() override;

  // Plays `row`, then the rows after it.
  void Play(int row);
  void Next();
  void Previous();
  // Pauses the log playing, or goes on with the paused one from where it
  // stopped.
  void PauseResume();
  void Stop();
  // The new results replace the rows: whatever plays stops.
  void RowsChanged() { Stop(); }

  State CurrentState() const { return state_; }
  int Row() const { return row_; }
  // What plays or is paused, for the other windows: "LIBRARY PLAYING:
  // REC0001.wav 2024/03/01 10:00:00 0145.50000"; empty while idle.
  std::string NowPlayingText() const;
  // Looks at the player now rather than at the next tick (tests).
  void Poll();

  static constexpr int kPollMs = 10;

 signals:
  // A row's log starts playing: the grid follows it.
  void RowStarted(int row);
  // The log in `hit` was played to its end.
  void Heard(const LibraryHit& hit);
  void StateChanged();
  // A log's recording could not be read; playing goes on with the next.
  void Failed(const QString& error);

 private:
  bool Start(int row, int64_t skipBytes);
  bool StartFrom(int row, int64_t skipBytes);
  // The sound the player no longer has was played to its end.
  bool RanOut() const;
  // Reads the image of `row`'s log from `skipBytes` into its sound on.
  bool Load(int row, int64_t skipBytes, std::vector<uint8_t>& image, int64_t& durationUs);
  void Preload();
  void SetState(State s);

  SoundPlayer& player_;
  Rows rows_;
  QTimer timer_;
  State state_ = State::Idle;
  // Start() is running: a tick that comes meanwhile (a sound being stopped
  // may run the event loop) must not start another log on top of it.
  bool starting_ = false;
  int row_ = -1;
  LibraryHit playing_;
  std::vector<uint8_t> image_;
  int64_t durationUs_ = 0;
  // How far the sound was seen to have played, and since when it plays:
  // when the player has nothing more to say, they tell a sound that ran
  // out from one stopped by another window.
  int64_t seenPlayedUs_ = 0;
  QElapsedTimer playingFor_;
  int64_t startedAtBytes_ = 0;  // of the log's sound, where this image begins
  int64_t pausedAtBytes_ = 0;
  // The next row's image, read ahead.
  int nextRow_ = -1;
  std::vector<uint8_t> nextImage_;
  int64_t nextDurationUs_ = 0;
};

}  // namespace mv
