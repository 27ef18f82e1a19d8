// moltravesco-scan: the program's reading of recordings without a window.
// Its commands, their arguments and everything they print live in cli/;
// here the heap is tuned and the command named on the command line runs.
#include <malloc.h>
#if __has_include(<sys/mman.h>)  // not on Windows, where PrepareHeap does nothing
#include <sys/mman.h>
#endif
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>

#include "app/cli/CliOutput.h"
#include "app/cli/OutputChecks.h"
#include "app/cli/RenameCommand.h"
#include "app/cli/ScanArguments.h"
#include "app/cli/ScanCommand.h"
#ifdef MV_LIBRARY_COMMANDS
#include "app/cli/LibraryCommand.h"
#endif
#include "output/sys/UserLocale.h"
#include "output/sys/WritesInProgress.h"

namespace {

// Holds the bottom of the heap below its huge pages for the whole run.
void* volatile heapFloor = nullptr;

// The heap (the record table, the record list's texts, the CSV text: some
// tens of megabytes for a long recording) is taken as one stretch that
// huge pages may back. Where each small page costs a fault the first time
// it is touched, as on many virtual machines, those faults alone would
// cost more than reading the whole recording. Only advice: without huge
// pages nothing changes.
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

}  // namespace

int main(int argc, char** argv) {
  using namespace mv;
  PrepareHeap();
  ApplyUserLocale();
  WritesInProgress::InstallSignalHandlers();
  CliOutput out;
  try {
#ifdef MV_LIBRARY_COMMANDS
    if (IsLibraryCommand(argc, argv)) return RunLibraryCommand(argc, argv, out);
#endif
    ScanArguments args;
    if (const std::optional<int> exit = ParseScanArguments(argc, argv, args, out)) return *exit;
    if (const std::optional<int> exit = CheckOutputs(ScanOutputPlan(args))) return *exit;
    return args.rename ? RunRename(args, out) : RunScan(args, out);
  } catch (const std::bad_alloc&) {
    std::cerr << "moltravesco-scan: not enough memory\n";
    return 1;
  }
}
