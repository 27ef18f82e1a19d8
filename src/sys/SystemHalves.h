#pragma once
// How the portable files of sys/ and their system halves (the *Posix.cpp
// files on Linux, the *Win.cpp files on Windows) call each other. Each
// half gives the calls of its job below; the portable files give the rest.
// Nothing outside sys/ includes this header (tools/include-check).
//
// A file is open as a descriptor on both systems: on Windows the C
// runtime's, wrapping the system's handle, so that the portable code and
// ChunkWriter keep one shape.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ByteBuffer.h"
#include "sys/FileRead.h"
#include "sys/FileRename.h"
#include "sys/FileReplace.h"
#include "sys/FileResult.h"
#include "sys/OutputTargets.h"
#include "sys/RecordingInput.h"

namespace mv {

// --- Portable helpers (FileResult.cpp, FileRead.cpp, FileReplace.cpp) ---

// Whether a path or a name holds a zero byte, which no system call takes:
// such a name is refused before any call.
bool HasZeroByte(std::string_view s);

// Reads an open file to its end and closes it; a recording is read 12
// bytes first and then only as far as RecordingReadLimit allows.
ReadFileResult ReadOpenFile(int fd, const std::string& path, bool recording = false);

// Writes all of [data, data + size) to `fd` through `writer` (write(2) when
// empty), in pieces; false with errno set.
bool WriteAll(int fd, const uint8_t* data, size_t size, const ChunkWriter& writer);

// A new hidden name ".<name>.XXXXXX" beside `target` for its temporary file.
std::string TemporaryPathFor(const std::string& target);

// --- Paths (FileReplace halves) ---

// The characters that part folders in a path ("/", and "\" on Windows),
// and those no file name holds (":" too on Windows, where it names a drive
// or a stream).
extern const char kFolderSeparators[];
extern const char kNotInFileName[];

// The folder part of `path`, up to and including its last separator (or
// the drive of "C:name"); empty for a bare name.
std::string FolderPart(const std::string& path);

// --- Reading (FileRead halves) ---

// Opens `path` to read; -1 with the system's reason.
int OpenToRead(const std::string& path, std::string& reason);
// The same for a name the user gave: -1 with the whole error text ("Cannot
// open file ..."), a name holding a zero byte refused as EINVAL.
int OpenNamedToRead(const std::string& path, std::string& error);
void CloseFile(int fd);

// The size of a regular file (a file on a disk), the system told that it
// is read from start to end; nothing for a pipe or a device.
std::optional<uint64_t> PrepareSequentialRead(int fd);

// Reads up to `size` bytes where the file stands: the count, 0 at its end
// (or when a pipe's writer is gone), -1 with the system's reason.
int64_t ReadSome(int fd, uint8_t* into, size_t size, std::string& reason);

// Asks for huge pages under a large block: touching hundreds of megabytes
// page by small page costs more than reading them. Only advice.
void AdviseHugePages(ByteBuffer& buffer);

enum class FileKind { Regular, Folder, Other };
struct OpenedFile {
  int Fd = -1;  // -1 for a folder on Windows, which is not opened
  FileKind Kind = FileKind::Other;
  uint64_t Size = 0;  // a regular file's
  FileIdentity Identity;
  FileStamp Stamp;
};

// Opens `path` to read without ever waiting: a FIFO without a writer
// opens at once. A regular file then reads as any other; false with the
// system's reason when it cannot be opened.
bool OpenWithoutBlocking(const std::string& path, OpenedFile& file, std::string& reason);

// A pipe or a device opened without blocking, made ready to be read to its
// end: a FIFO waits for its writer's first bytes (or its leaving), as an
// ordinary open would have waited for the writer.
void ReadyToStream(int fd);

// The size and last write time of the open file now.
std::optional<FileStamp> StampOf(int fd);

// --- The recording reader (RecordingInput halves) ---

// A stretch of `size` bytes of writable memory whose pages the system
// backs only where they are written; `everyPage` says all of them will be
// (huge pages then help). Null with the system's reason.
uint8_t* MapStretch(size_t size, bool everyPage, std::string& reason);
void UnmapStretch(uint8_t* stretch, size_t size);
// Gives back the memory behind the whole pages of [at, at + size) of a
// stretch; they read as zeros until written again.
void ForgetStretchPages(uint8_t* at, size_t size);

// --- Replacing a file (FileReplace halves) ---

// One write(2) of up to `size` bytes: the count, or -1 with errno set.
std::ptrdiff_t WriteSome(int fd, const uint8_t* data, size_t size);
uint64_t ProcessId();

// Puts `bytes` in the place of the file at `path`, which names no
// descriptor and has passed the checks every system shares.
// How handing a content source to a descriptor ended.
enum class ContentEnd { Written, WriteFailed, SourceGaveUp };
// Writes each piece of `source` to `fd` as it comes; `size` counts the bytes
// written, `err` is the errno of a failed write.
ContentEnd WriteContent(int fd, const ContentSource& source, const ChunkWriter& writer,
                        size_t& size, int& err);
// A write the source gave up: it tells its own reason.
inline FileResult SourceGaveUp() { return {false, {}}; }

FileResult ReplaceContent(const std::string& path, const ContentSource& source,
                          const ChunkWriter& writer);

// --- Renaming (FileRename halves) ---

// Renames `oldPath` to `newPath` (checked names, the same folder) unless
// something exists under `newPath`; false with the system's reason.
bool MoveNoReplace(const std::string& oldPath, const std::string& newPath, RenameMethod method,
                   std::string& reason);

// --- The user's locale (UserLocale halves) ---

// The separators of the current locale's date and time formats, `fallback`
// when it has none usable.
char LocaleDateSeparator(char fallback);
char LocaleTimeSeparator(char fallback);

// --- Writes in progress (WritesInProgress halves) ---

// A path kept where a signal handler reads it, in the form the system's
// calls take: bytes on Linux, UTF-16 on Windows. Long enough for any path
// the program writes.
struct StoredPath {
  alignas(8) char bytes[8192];
};
// False when the path is too long: the write goes on without the safety net.
bool StorePath(const char* path, StoredPath& into);
void RemoveStoredFile(const StoredPath& path);
// Puts `old` back as the whole content of the file, in place.
void RestoreStoredFile(const StoredPath& path, const uint8_t* old, size_t size);
// The handler of an ending signal: undoes the writes, then ends the
// program as the signal would have (portable, WritesInProgress.cpp).
void UndoWritesAndRaise(int sig);

}  // namespace mv
