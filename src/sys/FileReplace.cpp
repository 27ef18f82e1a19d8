// Replacing a file, the same on every system: the checks of the name, the
// descriptor names, the loop that writes every byte, the temporary file's
// name and the copy. The halves put the new content in place.
#include "sys/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

#include "sys/FileRead.h"
#include "sys/OutputTargets.h"
#include "sys/SystemHalves.h"

namespace mv {
namespace {

// Pieces of at most 1 GiB: Windows writes an unsigned int's worth at most,
// Linux a little under 2 GiB.
constexpr size_t kLargestPiece = size_t{1} << 30;

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}() ^ (ProcessId() << 32)};
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 6; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s;
}

}  // namespace

bool WriteAll(int fd, const uint8_t* data, size_t size, const ChunkWriter& writer) {
  while (size > 0) {
    const size_t piece = std::min(size, kLargestPiece);
    const std::ptrdiff_t done = writer ? writer(fd, data, piece) : WriteSome(fd, data, piece);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (done == 0) {  // no progress and no reason: do not spin
      errno = EIO;
      return false;
    }
    data += done;
    size -= size_t(done);
  }
  return true;
}

std::string TemporaryPathFor(const std::string& target) {
  const std::string folder = FolderPart(target);
  // Keep the temporary's name within NAME_MAX whatever the target's length.
  const std::string name = target.substr(folder.size(), 200);
  return folder + "." + name + "." + RandomSuffix();
}

int WriteToDescriptor(int fd, std::span<const uint8_t> bytes, const ChunkWriter& writer) {
  return WriteAll(fd, bytes.data(), bytes.size(), writer) ? 0 : errno;
}

ContentEnd WriteContent(int fd, const ContentSource& source, const ChunkWriter& writer,
                        size_t& size, int& err) {
  bool failed = false;
  const bool made = source([&](std::span<const uint8_t> piece) {
    if (failed) return false;
    if (!WriteAll(fd, piece.data(), piece.size(), writer)) {
      err = errno;
      failed = true;
      return false;
    }
    size += piece.size();
    return true;
  });
  if (failed) return ContentEnd::WriteFailed;
  return made ? ContentEnd::Written : ContentEnd::SourceGaveUp;
}

FileResult WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                               const ChunkWriter& writer) {
  return WriteFileStreamed(
      path, [bytes](const ChunkSink& put) { return put(bytes); }, writer);
}

FileResult WriteFileStreamed(const std::string& path, const ContentSource& source,
                             const ChunkWriter& writer) {
  if (path.empty()) return FileFailure("Cannot create file", path, ENOENT);
  if (HasZeroByte(path)) return FileFailure("Cannot create file", path, EINVAL);
  if (std::strchr(kFolderSeparators, path.back()))
    return FileFailure("Cannot create file", path, EISDIR);
  // One of the program's own descriptors: written where it stands, like
  // "-", so that `>> all.csv` appends instead of losing all.csv.
  if (const std::optional<int> fd = DescriptorOfName(path)) {
    size_t size = 0;
    int err = 0;
    switch (WriteContent(*fd, source, writer, size, err)) {
      case ContentEnd::Written: return {true, {}};
      case ContentEnd::WriteFailed: return FileFailure("Cannot write file", path, err);
      case ContentEnd::SourceGaveUp: return SourceGaveUp();
    }
  }
  return ReplaceContent(path, source, writer);
}

FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const ChunkWriter& writer) {
  return WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
      writer);
}

FileResult CopyWholeFile(const std::string& source, const std::string& destination,
                         const ChunkWriter& writer) {
  const ReadFileResult in = ReadWholeFile(source);
  if (!in.Ok) return {false, in.Error};
  const std::span<const uint8_t> bytes(in.Bytes.data(), in.Bytes.size());
  return WriteFileAtomically(destination, bytes, writer);
}

}  // namespace mv
