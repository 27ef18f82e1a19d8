// The recording reader's stretch on Windows: committed with VirtualAlloc,
// whose pages the system backs only where they are written.
#include <windows.h>

#include "sys/SystemHalves.h"
#include "sys/WideText.h"

namespace mv {

// Large pages need a privilege users seldom have: every page is a small one.
uint8_t* MapStretch(size_t size, bool everyPage, std::string& reason) {
  (void)everyPage;
  void* map = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!map) reason = SystemErrorText(GetLastError());
  return static_cast<uint8_t*>(map);
}

void UnmapStretch(uint8_t* stretch, size_t size) {
  (void)size;
  VirtualFree(stretch, 0, MEM_RELEASE);
}

void ForgetStretchPages(uint8_t* at, size_t size) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const uintptr_t page = info.dwPageSize;
  const uintptr_t from = (uintptr_t(at) + page - 1) / page * page;
  const uintptr_t to = (uintptr_t(at) + size) / page * page;
  if (from >= to) return;
  // Decommitted and committed again: the pages come back as zeros, and
  // cost nothing until written.
  void* const first = reinterpret_cast<void*>(from);
  VirtualFree(first, to - from, MEM_DECOMMIT);
  VirtualAlloc(first, to - from, MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace mv
