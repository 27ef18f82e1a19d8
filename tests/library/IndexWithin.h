#pragma once
// IndexLibrary on another thread, given a minute: a worker held up for
// ever by a named pipe fails the test instead of hanging it, and is let go
// by opening the pipes for writing, so that the test program can end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "library/LibraryIndexer.h"

namespace mv::testing {

inline IndexSummary IndexWithin(LibraryDatabase& db, const std::vector<std::string>& paths,
                                const IndexOptions& options,
                                const std::vector<std::string>& pipes) {
  std::packaged_task<IndexSummary()> task([&] { return IndexLibrary(db, paths, options); });
  std::future<IndexSummary> result = task.get_future();
  std::thread runner(std::move(task));
  if (result.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
    ADD_FAILURE() << "the indexer did not end";
    for (const std::string& p : pipes) {
      const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  runner.join();
  return result.get();
}

}  // namespace mv::testing
