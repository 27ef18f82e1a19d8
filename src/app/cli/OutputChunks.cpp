#include "app/cli/OutputChunks.h"

#include <cstdint>
#include <span>

namespace mv {

OutputChunks::OutputChunks(const ChunkSink& put)
    : put_(put), last_(std::chrono::steady_clock::now()) {
  text_.reserve(kChunkBytes + 4096);
}

bool OutputChunks::Added() {
  if (!ok_) return false;
  if (text_.size() >= kChunkBytes || std::chrono::steady_clock::now() - last_ >= kChunkDelay)
    return Flush();
  return true;
}

bool OutputChunks::Flush() {
  if (!ok_) return false;
  if (!text_.empty())
    ok_ = put_(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text_.data()), text_.size()));
  text_.clear();
  last_ = std::chrono::steady_clock::now();
  return ok_;
}

}  // namespace mv
