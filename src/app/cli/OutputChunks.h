#pragma once
// Text handed on while it is made, in pieces: large enough that each write
// costs little, small enough that memory stays flat however long the text
// grows, and never held back long, so that a reader at the other end of a
// pipe sees lines as they are found. The text gathered goes out when it
// reaches kChunkBytes, or when kChunkDelay has passed since the last piece.
#include <chrono>
#include <cstddef>
#include <string>

#include "sys/FileReplace.h"

namespace mv {

class OutputChunks {
 public:
  static constexpr size_t kChunkBytes = size_t{64} << 10;
  static constexpr std::chrono::milliseconds kChunkDelay{50};

  explicit OutputChunks(const ChunkSink& put);
  OutputChunks(const OutputChunks&) = delete;
  OutputChunks& operator=(const OutputChunks&) = delete;

  // The text gathered so far, to append to.
  std::string& Text() { return text_; }
  // Called after appending: hands the text on when it is due. False once a
  // piece could not be written; the caller then stops making text.
  bool Added();
  // Hands on what is gathered, now.
  bool Flush();

 private:
  const ChunkSink& put_;
  std::string text_;
  std::chrono::steady_clock::time_point last_;
  bool ok_ = true;
};

}  // namespace mv
