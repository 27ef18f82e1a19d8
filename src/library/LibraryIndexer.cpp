#include "library/LibraryIndexer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <unordered_map>

#include "library/LibraryWalker.h"
#include "library/RecordingReader.h"
#include "session/RecordingSession.h"

namespace mv {
namespace {

// What a worker hands the writer: a recording to store, or why the file
// could not be looked at (then nothing is stored for it).
struct WorkerResult {
  size_t Index = 0;  // in the files to read
  IndexedRecording Recording;
  std::string Problem;
};

// Finished recordings on their way from the workers to the writer. Its
// bound keeps a slow writer from letting the workers' results pile up.
class ResultQueue {
 public:
  explicit ResultQueue(size_t bound) : bound_(bound) {}

  void Push(WorkerResult r) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return items_.size() < bound_ || abandoned_; });
    if (abandoned_) return;
    items_.push_back(std::move(r));
    notEmpty_.notify_one();
  }
  // Everything queued; waits for at least one item unless every worker is
  // done. Empty means the end.
  std::vector<WorkerResult> TakeAll() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return !items_.empty() || workersLeft_ == 0; });
    std::vector<WorkerResult> out(std::make_move_iterator(items_.begin()),
                                  std::make_move_iterator(items_.end()));
    items_.clear();
    notFull_.notify_all();
    return out;
  }
  void SetWorkers(int n) { workersLeft_ = n; }
  void WorkerDone() {
    std::lock_guard lock(mutex_);
    --workersLeft_;
    notEmpty_.notify_one();
  }
  // The writer gives up: workers stop waiting to hand results over.
  void Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    notFull_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable notEmpty_, notFull_;
  std::deque<WorkerResult> items_;
  size_t bound_;
  int workersLeft_ = 0;
  bool abandoned_ = false;
};

// Reads one file with `session` (made anew when it is missing or when
// memory ran out).
IndexedRecording ReadOne(std::unique_ptr<RecordingSession>& session, const FoundFile& file) {
  try {
    if (!session) session = std::make_unique<RecordingSession>();
    return ReadRecordingForIndex(*session, file);
  } catch (const std::bad_alloc&) {
    session.reset();  // a fresh one for the next file
    IndexedRecording r;
    r.File = file;
    r.Status = RecordingStatus::Stopped;
    r.Message = "Not enough memory to read file \"" + file.Path + "\"";
    return r;
  }
}

void Worker(const std::vector<FoundFile>& files, std::atomic<size_t>& next,
            const std::atomic<bool>& stop, const std::atomic<bool>* cancel,
            const LibraryFileSystem& fs, ResultQueue& queue) {
  std::unique_ptr<RecordingSession> session;
  for (;;) {
    if (stop.load() || (cancel && cancel->load())) break;
    const size_t i = next.fetch_add(1);
    if (i >= files.size()) break;
    WorkerResult result;
    result.Index = i;
    // Looked at once more right before it is opened: a file that became a
    // named pipe, a device or a folder since the walk could hold the open
    // up for ever. It is no recording to store, and what the index held
    // of it stays.
    PathFacts facts;
    if (fs.Stat(files[i].Path, facts) == 0 && facts.Kind != PathKind::File)
      result.Problem = files[i].Path + ": not a regular file";
    else
      result.Recording = ReadOne(session, files[i]);
    queue.Push(std::move(result));
  }
  queue.WorkerDone();
}

}  // namespace

IndexSummary IndexLibrary(LibraryDatabase& db, const std::vector<std::string>& paths,
                          const IndexOptions& options) {
  IndexSummary summary;
  const LibraryFileSystem& fs =
      options.FileSystem ? *options.FileSystem : LibraryFileSystem::Real();
  const WalkResult walk = WalkRecordings(paths, fs);
  summary.Found = static_cast<int>(walk.Files.size());
  summary.Problems = walk.Problems;

  std::unordered_map<std::string, const LibraryDatabase::KnownRecording*> known;
  const std::vector<LibraryDatabase::KnownRecording> recordings = db.Recordings();
  for (const auto& k : recordings) known.emplace(k.Path, &k);

  std::vector<FoundFile> toRead;
  std::vector<bool> toReadKnown;  // in the index before
  std::vector<int64_t> backOnline;
  std::set<std::string> unchangedProblems;
  for (const FoundFile& f : walk.Files) {
    const auto it = known.find(f.Path);
    if (it != known.end() && !options.ReadAgain && it->second->Size == f.Size &&
        it->second->MtimeNs == f.MtimeNs) {
      ++summary.Unchanged;
      if (it->second->Problem != RecordingProblem::None) unchangedProblems.insert(f.Path);
      if (it->second->Offline) backOnline.push_back(it->second->Id);
    } else {
      toRead.push_back(f);
      toReadKnown.push_back(it != known.end());
    }
    if (it != known.end()) known.erase(it);
  }
  // What is left of `known` was not found: gone if it lies under a path
  // that was walked (or under none, for a whole library), unless the walk
  // could not look where it lies.
  std::vector<int64_t> drop, offline;
  for (const auto& entry : known) {
    const auto& [path, k] = entry;
    const std::string& knownPath = path;  // a lambda may not capture a structured binding
    if (options.KeepOffline && WalkFoundOffline(walk, knownPath)) {
      offline.push_back(k->Id);
      ++summary.Offline;
      continue;
    }
    if (WalkLeftUnchecked(walk, knownPath)) {
      ++summary.NotChecked;
      continue;
    }
    const bool under =
        std::any_of(walk.Roots.begin(), walk.Roots.end(),
                    [&](const std::string& root) { return PathIsUnder(knownPath, root); });
    if (under || options.DropOutsidePaths) drop.push_back(k->Id);
  }
  std::sort(drop.begin(), drop.end());
  if (!drop.empty()) db.Store({}, drop);
  summary.Dropped = static_cast<int>(drop.size());
  db.SetOffline(offline, true);
  db.SetOffline(backOnline, false);
  if (!unchangedProblems.empty())
    for (LibraryDatabase::ProblemRecording& p : db.ProblemRecordings())
      if (unchangedProblems.count(p.Path)) summary.UnchangedProblems.push_back(std::move(p));

  const int total = static_cast<int>(toRead.size());
  if (options.OnProgress) options.OnProgress(0, total);
  if (toRead.empty()) return summary;

  int workers =
      options.Workers > 0 ? options.Workers : static_cast<int>(std::thread::hardware_concurrency());
  workers = std::clamp(workers, 1, total);
  ResultQueue queue(static_cast<size_t>(2 * workers));
  queue.SetWorkers(workers);
  std::atomic<size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  const auto stopAndJoin = [&] {
    stop = true;
    queue.Abandon();
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
  };
  try {
    for (int i = 0; i < workers; ++i)
      threads.emplace_back(Worker, std::cref(toRead), std::ref(next), std::cref(stop),
                           options.Cancel, std::cref(fs), std::ref(queue));
    int done = 0;
    for (;;) {
      if (options.Cancel && options.Cancel->load() && !stop.load()) {
        stop = true;
        summary.Cancelled = true;
      }
      std::vector<WorkerResult> results = queue.TakeAll();
      if (results.empty()) break;
      std::vector<IndexedRecording> batch;
      for (WorkerResult& r : results) {
        if (r.Problem.empty()) {
          batch.push_back(std::move(r.Recording));
        } else {
          summary.Problems.push_back(std::move(r.Problem));
          if (toReadKnown[r.Index]) ++summary.NotChecked;
        }
      }
      if (!batch.empty()) db.Store(batch);
      for (const IndexedRecording& r : batch) {
        switch (r.Status) {
          case RecordingStatus::Read: ++summary.Read; break;
          case RecordingStatus::Refused:
          case RecordingStatus::NoRecords: ++summary.Refused; break;
          case RecordingStatus::Stopped: ++summary.Stopped; break;
        }
        if (options.OnStored) options.OnStored(r);
      }
      done += static_cast<int>(results.size());
      if (options.OnProgress) options.OnProgress(done, total);
    }
  } catch (...) {
    stopAndJoin();
    throw;
  }
  stopAndJoin();
  if (options.Cancel && options.Cancel->load()) summary.Cancelled = true;
  return summary;
}

}  // namespace mv
