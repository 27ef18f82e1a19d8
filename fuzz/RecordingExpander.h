#pragma once
// Turns a short fuzz input into a recording that the receiver could have
// written, so that the fuzzer reaches what only many well-formed records
// reach: logs of every mode, joins and drops, beacon corrections, the
// 20000-record limit, more than 2001 logs, closing records past the end.
//
// Program layout (every missing byte reads as 0):
//   byte 0: container faults
//     bits 0-1  RIFF size: true / 0xFFFFFFFF (4 GiB declared) / true less
//               a multiple of 2 from the program / 4 bytes from the program
//     bits 2-3  data size: true / 0xFFFFFFFF / true + 1 (odd) / half
//     bit 4     cut the file short by 1..64 bytes (next byte)
//     bit 5     an odd-sized "LIST" chunk between "fmt " and "data"
//   then operations, one opcode byte (value mod 8) and its arguments:
//     0 event record     freq, busy low, busy high, mode A, mode B, level, step
//     1 accompanying     kind, payload length (mod 38), payload bytes
//     2 beacon record    message (mod 8), flips (mod 4), flipped bit numbers
//     3 marked run       length, bytes
//     4 gap              2 bytes: unmarked samples * 4
//     5 repeat           2 bytes: times (mod 32768) + 1, 1 byte: last items (mod 16) + 1
//     6 damaged event    byte index (mod 41), new value
//     7 clock            start-time choice (mod 8)
// Records follow each other with one unmarked sample between them unless
// a step says otherwise; event times follow their positions at 76800 bytes
// per second plus any time skip the steps add.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mv::fuzz {

// Upper bounds that keep one run fast while still passing every limit of
// the tables (20001 records, 2001 logs).
constexpr int64_t kMaxExpandedSamples = 1'500'000;
constexpr int kMaxExpandedItems = 45'000;

std::vector<uint8_t> ExpandToRecording(const uint8_t* program, size_t size);

}  // namespace mv::fuzz
