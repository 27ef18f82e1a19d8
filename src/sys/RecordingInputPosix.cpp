// The recording reader's stretch on Linux: an anonymous private mapping,
// whose pages are backed only once written. MAP_NORESERVE: a recording of
// 4 GiB must not be refused for memory that its reading never touches.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "sys/SystemHalves.h"

namespace mv {

uint8_t* MapStretch(size_t size, bool everyPage, std::string& reason) {
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) {
    reason = std::strerror(errno);
    return nullptr;
  }
#ifdef MADV_HUGEPAGE
  // Every page will be written: few large ones cost fewer faults. Only advice.
  if (everyPage) madvise(map, size, MADV_HUGEPAGE);
#else
  (void)everyPage;
#endif
  return static_cast<uint8_t*>(map);
}

void UnmapStretch(uint8_t* stretch, size_t size) { munmap(stretch, size); }

void ForgetStretchPages(uint8_t* at, size_t size) {
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (uintptr_t(at) + page - 1) / page * page;
  const uintptr_t to = (uintptr_t(at) + size) / page * page;
  // Private anonymous pages given back read as zeros when touched again.
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace mv
