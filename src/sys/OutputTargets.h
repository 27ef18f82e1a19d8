#pragma once
// What an output name stands for before anything is written to it: the
// file behind it (so that a recording is never overwritten by a list made
// from it, whatever path, link or descriptor names it), whether it already
// holds a recording, and whether it names one of the program's own open
// descriptors (/dev/stdout, /dev/fd/N), which are written in place like "-".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mv {

// The device and inode of a file; on Windows its volume's serial number and
// its file index, which MinGW's 16-bit ino_t could not hold.
struct FileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The descriptor that /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N stands for, else nothing. Only these exact spellings:
// they are what a shell user types or what process substitution hands in.
std::optional<int> DescriptorOfName(std::string_view path);

// The file a name leads to, links followed; a descriptor name gives the
// file open on that descriptor. Nothing when there is no such file.
std::optional<FileIdentity> IdentityOf(const std::string& path);
std::optional<FileIdentity> IdentityOf(int fd);

// Whether `path` is a regular file whose first 12 bytes are "RIFF", a size
// and "WAVE": the receiver's recordings and every other WAV file.
bool BeginsLikeRecording(const std::string& path);

// Whether `path` is a regular file that begins with SQLite's "SQLite
// format 3" and its zero byte: a library of recordings or any other
// program's database.
bool BeginsLikeDatabase(const std::string& path);

// The same judged on a file's first bytes, read already.
bool HeadIsRecording(std::string_view head);
bool HeadIsDatabase(std::string_view head);

// Up to `size` of the first bytes of the regular file at `path`, fewer
// when it is shorter; nothing when there is no regular file there (no
// file, a folder, a device, a FIFO: opened without waiting).
std::optional<std::string> RegularFileHead(const std::string& path, size_t size);

}  // namespace mv
