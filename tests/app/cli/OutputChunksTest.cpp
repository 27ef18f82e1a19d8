// Text handed on in pieces while it is made.
#include "app/cli/OutputChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
namespace {

struct Received {
  std::vector<std::string> pieces;
  bool accept = true;
  ChunkSink Sink() {
    return [this](std::span<const uint8_t> piece) {
      pieces.emplace_back(reinterpret_cast<const char*>(piece.data()), piece.size());
      return accept;
    };
  }
};

TEST(OutputChunks, FullPiecesGoOutAndTheRestOnFlush) {
  Received r;
  const ChunkSink sink = r.Sink();
  OutputChunks chunks(sink);
  const std::string line(1000, 'x');
  std::string all;
  // Whatever the delay hands on meanwhile, no piece outgrows a chunk and a line.
  for (int i = 0; i < 200; ++i) {
    chunks.Text() += line;
    all += line;
    ASSERT_TRUE(chunks.Added());
  }
  ASSERT_TRUE(chunks.Flush());
  std::string joined;
  for (const std::string& p : r.pieces) joined += p;
  EXPECT_EQ(joined, all);
  ASSERT_GE(r.pieces.size(), 2u);
  for (const std::string& p : r.pieces) EXPECT_LE(p.size(), OutputChunks::kChunkBytes + 1000);
  EXPECT_TRUE(chunks.Text().empty());
  // Nothing gathered: nothing handed on.
  const size_t before = r.pieces.size();
  EXPECT_TRUE(chunks.Flush());
  EXPECT_EQ(r.pieces.size(), before);
}

TEST(OutputChunks, AFailedPieceStopsEverythingAfterIt) {
  Received r;
  r.accept = false;
  const ChunkSink sink = r.Sink();
  OutputChunks chunks(sink);
  chunks.Text() = "title\r\n";
  EXPECT_FALSE(chunks.Flush());
  chunks.Text() += std::string(OutputChunks::kChunkBytes, 'x');
  EXPECT_FALSE(chunks.Added());
  EXPECT_FALSE(chunks.Flush());
  EXPECT_EQ(r.pieces.size(), 1u);  // never tried again
}

}  // namespace
}  // namespace mv
