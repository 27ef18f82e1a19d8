#pragma once
// Finds the bit-error pattern behind a BCH syndrome without trial decoding.
//
// The patterns are named as table indices (an error at table index j sits at
// buffer bit 81 - j for BCH-1, 119 - j for BCH-2), with -1 for "no bit", in
// the roles i, k, j of an exhaustive search that tries singles, then pairs,
// then triples in increasing index order. BCH-1 has minimum distance 7 and
// BCH-2 has 5, so every pattern of up to three (resp. two) errors has a
// syndrome of its own; the exhaustive search therefore stops at exactly that
// pattern, with its indices in increasing order, and these lookups return the
// same one: a hash table of all single and double syndromes, plus one pass
// over the 82 singles for triples.
#include <cstdint>

namespace mv {

struct BchErrorPattern {
  bool found = false;
  int i = -1;  // lowest index of a triple, else -1
  int k = -1;  // lower index of a pair (or middle of a triple), else -1
  int j = -1;  // highest index; always set when found

  bool operator==(const BchErrorPattern&) const = default;
};

class BchErrorLocator {
 public:
  // Syndrome of BCH-1 (21 bits) -> pattern of up to three errors.
  static BchErrorPattern LocateBch1(uint32_t syndrome);
  // Syndrome of BCH-2 (12 bits) -> pattern of up to two errors.
  static BchErrorPattern LocateBch2(uint32_t syndrome);
};

}  // namespace mv
