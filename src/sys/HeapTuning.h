#pragma once
// How the companion's heap is laid out before the first allocation.

namespace mv {

// The heap (the record table, the record list's texts, the CSV text: some
// tens of megabytes for a long recording) is taken as one stretch that
// huge pages may back. Where each small page costs a fault the first time
// it is touched, as on many virtual machines, those faults alone would
// cost more than reading the whole recording. Only advice: without huge
// pages nothing changes. Call first thing in main.
void PrepareHeap();

}  // namespace mv
