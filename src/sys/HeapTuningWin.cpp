// The heap on Windows is left as the C runtime lays it out: large pages
// need a privilege users seldom have.
#include "sys/HeapTuning.h"

namespace mv {

void PrepareHeap() {}

}  // namespace mv
