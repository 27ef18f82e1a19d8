// The heap's layout with glibc's allocator: a stretch grown at once below
// the program's first blocks, advised to huge pages.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "sys/HeapTuning.h"

namespace mv {
namespace {

// Holds the bottom of the heap below its huge pages for the whole run.
void* volatile heapFloor = nullptr;

}  // namespace

void PrepareHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kStretch = size_t{30} << 20;  // the heap serves blocks below 32 MB
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);  // keep what was freed
  mallopt(M_TOP_PAD, 0);                 // so that growing writes only at the stretch's very end
  const uintptr_t begin = reinterpret_cast<uintptr_t>(sbrk(0));
  void* volatile prime = std::malloc(kStretch);  // grows the heap, untouched
  std::free(prime);
  const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, 16 << 20);
  // A page touched before the advice keeps its whole huge page small: the
  // last one held the allocator's mark for the end of the block.
  const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = (end - 65536) & ~(kHuge - 1);
  if (end < begin + 65536 || to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  // What lies below the first huge-page boundary is held by a block that
  // is never touched, so that the program's own blocks start above it.
  if (from - begin > 4096) heapFloor = std::malloc(from - begin - 4096);
#endif
}

}  // namespace mv
