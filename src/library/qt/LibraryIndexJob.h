#pragma once
// One run of the indexer off the interface thread: it opens its own
// connection to the index, and reports back through queued calls, so the
// window only ever touches its widgets from its own thread.
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

namespace mv {

class LibraryFileSystem;

class LibraryIndexJob : public QObject {
  Q_OBJECT
 public:
  enum class Mode {
    Update,   // reads what is new or changed, drops what is gone
    Rebuild,  // makes the index anew beside the old one, then replaces it
  };

  explicit LibraryIndexJob(QObject* parent = nullptr) : QObject(parent) {}
  // Cancels a run still going and waits for it: the recordings being read
  // are finished, no new one starts.
  ~LibraryIndexJob() override;

  // Brings the index at `databasePath` up to date with `folders`: the
  // recordings under none of them leave it. False while a run goes on.
  bool Start(const QString& databasePath, const QStringList& folders, Mode mode = Mode::Update);
  // Recordings being read are finished and stored; no new one starts.
  void Cancel() { cancel_ = true; }
  bool Running() const { return running_; }
  // The file system the runs look at (tests); null: the real one.
  void SetFileSystem(const LibraryFileSystem* fs) { fileSystem_ = fs; }

 signals:
  void Progress(int done, int total);
  // Another program indexes or rebuilds the same library: this run waits
  // for it to end (CANCEL ends the wait).
  void Waiting();
  // `ok` false when the index could not be opened or written, or a
  // rebuild did not replace it. `problems`: the folders and files that
  // could not be looked at, "PATH: why".
  void Finished(bool ok, const QString& summary, const QStringList& problems);

 private:
  void Run(std::string databasePath, std::vector<std::string> folders, Mode mode);
  void Done(bool ok, const QString& summary, const QStringList& problems = {});

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
  const LibraryFileSystem* fileSystem_ = nullptr;
};

}  // namespace mv
