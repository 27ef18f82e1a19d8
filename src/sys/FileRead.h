#pragma once
// Reading a file whole: a file to copy, a recording for the windows or
// from a pipe, and a file mapped for reads block by block. The companion
// and the library read a recording with RecordingInput instead.
//
// Error texts name the file and give the system's reason (FileResult.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ByteBuffer.h"

namespace mv {

struct ReadFileResult {
  bool Ok = false;
  ByteBuffer Bytes;
  std::string Error;  // empty when Ok
};

// Reads the file to its end straight into one block (no zero-filling, no
// bounce buffer), which a large file gets backed by huge pages where the
// system offers them: a recording of hours is read at close to the speed
// of copying it out of the cache.
ReadFileResult ReadWholeFile(const std::string& path);

// A recording is read 12 bytes first: "RIFF", its declared size, "WAVE".
// Anything else is not read further (those bytes are what the open action
// refuses), so that /dev/zero or an endless pipe is refused at once. A
// recording is read up to its declared length (RIFF size + 8); a regular
// file also up to its size when that is larger, since a recording cut
// short by the receiver may declare 0 and still hold every record. Never
// past 4 GiB + 8, which no declared length exceeds.
constexpr size_t kRecordingHeadBytes = 12;
constexpr uint64_t kRecordingMaxBytes = (uint64_t{1} << 32) + 8;
uint64_t RecordingReadLimit(const uint8_t* head, size_t size, std::optional<uint64_t> regularSize);

// Whether the first `size` bytes at `head` begin as a recording does:
// "RIFF", a size and "WAVE" (the receiver's recordings and every other WAV
// file).
bool IsRecordingHead(const uint8_t* head, size_t size);

// Reads a recording for the windows, as above. Only a regular file is
// read: a FIFO would hold the window up until someone writes to it, and a
// device may never end; those are refused with an error naming the file.
ReadFileResult ReadRecordingFile(const std::string& path);

// Reads a text the user names (a name list) piece by piece: only a
// regular file, refused before anything is read when it is not one (a
// FIFO would hold the program up, a device may never end) or when it is
// larger than `maxBytes`, with an error naming the file and the bound.
// `take` gets each piece with the bytes read so far and the file's size,
// and returns false to stop. False with `error` naming the file when it
// could not be opened or read, or grew past `maxBytes` meanwhile.
using FilePieceTaker =
    std::function<bool(const uint8_t* bytes, size_t size, uint64_t done, uint64_t total)>;
bool ReadBoundedFileInPieces(const std::string& path, uint64_t maxBytes, const FilePieceTaker& take,
                             std::string& error);

// Reads a recording from an open descriptor (a pipe, a device) as above,
// and closes it.
ReadFileResult ReadRecordingStream(int fd, const std::string& path);

// A file opened to be read block by block, for a reader that scans each
// block while it is fresh in the processor's cache: `View` is the whole
// file mapped read-only, for the few looks out of order (the header, a
// clip), whose pages are read from the file only where they are looked at;
// `Fd` reads the blocks. The mapping goes and the file is closed with View.
// A file that cannot be mapped (a pipe, an empty file) is read whole into
// View instead, and Fd is then -1.
struct BlockFileResult {
  bool Ok = false;
  ByteBuffer View;
  int Fd = -1;
  std::string Error;  // empty when Ok
};
BlockFileResult OpenForBlocks(const std::string& path);

// Reads `size` bytes at `offset`, fewer only at the end of the file; gives
// the count, or -1 with errno set.
int64_t ReadFileAt(int fd, int64_t offset, uint8_t* into, size_t size);

// One byte range of a file to read: up to Size bytes at Offset, fewer at
// the end of the file.
struct FilePiece {
  int64_t Offset = 0;
  size_t Size = 0;
};
// Opens the regular file `path`, appends each piece's bytes to `out` in
// order and closes it: a few pieces of a large recording without reading
// or mapping the rest (a mapping of a file cut meanwhile could crash).
// `counts` gets the bytes each piece gave. False with Error set when the
// file could not be opened or read.
// `fileSize`, when given, gets the file's size as it was opened.
bool ReadFilePieces(const std::string& path, const std::vector<FilePiece>& pieces,
                    std::vector<uint8_t>& out, std::vector<size_t>& counts, std::string& error,
                    uint64_t* fileSize = nullptr);

// Opens the regular file `path` and hands up to `size` bytes from `offset`
// to `take`, 1 MiB at a time, fewer at the end of the file; `handed` gets
// the count. Sound cut from a long recording goes out this way, never held
// whole. False with `error` naming the file when it could not be opened or
// read; false with `error` empty when `take` gave false.
bool ReadFileRange(const std::string& path, int64_t offset, uint64_t size,
                   const std::function<bool(std::span<const uint8_t>)>& take, uint64_t& handed,
                   std::string& error);

}  // namespace mv
