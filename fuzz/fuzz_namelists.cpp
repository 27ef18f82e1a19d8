// Fuzz target: any bytes as a channel list and as a DMR ID list. A list
// is taken whole or refused with a line: aborts when a reading breaks
// that (entries beside a fault, numbers out of order or range, a fault
// without its line or its text).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/NameLists.h"

namespace {

void Check(const mv::NameListResult& r, int64_t low, int64_t high, const char* which) {
  const auto broken = [which](const char* what) {
    std::fprintf(stderr, "fuzz_namelists: %s: %s\n", which, what);
    std::abort();
  };
  if (r.Outcome == mv::NameListOutcome::Read) {
    if (r.Entries.empty()) broken("read, but no entries");
    for (size_t i = 0; i < r.Entries.size(); ++i) {
      if (r.Entries[i].Number < low || r.Entries[i].Number > high) broken("number out of range");
      if (i > 0 && r.Entries[i - 1].Number >= r.Entries[i].Number) broken("numbers out of order");
    }
    if (!mv::NameListProblemText(r).empty()) broken("a problem text for a list read");
    return;
  }
  if (!r.Entries.empty()) broken("entries kept from a refused list");
  if (mv::NameListProblemText(r).empty()) broken("a refusal without its text");
  if (r.Outcome != mv::NameListOutcome::Empty && r.Line < 1) broken("a fault without its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(mv::ReadChannelList(text), 1, int64_t{100000} * 1000000 - 1, "channel list");
  Check(mv::ReadRadioIdList(text), 1, 16777215, "DMR ID list");
  return 0;
}
