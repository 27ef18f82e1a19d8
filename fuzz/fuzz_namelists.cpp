// Fuzz target: any bytes as a channel list and as a DMR ID list. A list
// is taken whole or refused with a line: aborts when a reading breaks
// that (entries beside a fault, numbers out of order or range, a fault
// without its line or its text). The names read, and the bytes whole, are
// then written as a field of the library's CSV, which must stay one field
// of one row that no spreadsheet runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/CsvField.h"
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

// The field written for `text`: no control character, quotes balanced and
// only around the whole field, no formula at its start, and read back the
// same text (blanks for control characters, the apostrophe of a formula).
void CheckField(std::string_view text) {
  const auto broken = [](const char* what) {
    std::fprintf(stderr, "fuzz_namelists: CSV field: %s\n", what);
    std::abort();
  };
  std::string out;
  mv::AppendCsvField(out, text);
  for (const char c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) broken("a control character");
  std::string back;
  if (!out.empty() && out.front() == '"') {
    if (out.size() < 2 || out.back() != '"') broken("a quote not closed");
    for (size_t i = 1; i + 1 < out.size(); ++i) {
      if (out[i] == '"' && out[i + 1] != '"') broken("a lone quote inside");
      if (out[i] == '"') ++i;
      back += out[i];
    }
  } else {
    if (out.find_first_of(",\"") != std::string::npos) broken("a comma or quote unquoted");
    back = out;
  }
  if (!back.empty() && std::string_view("=+-@").find(back[0]) != std::string_view::npos &&
      back.find_first_not_of("-0123456789.") != std::string::npos)
    broken("a formula a spreadsheet would run");
  if (back.size() != text.size() && back.size() != text.size() + 1) broken("text lost or added");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(mv::ReadChannelList(text), 1, int64_t{100000} * 1000000 - 1, "channel list");
  const mv::NameListResult ids = mv::ReadRadioIdList(text);
  Check(ids, 1, 16777215, "DMR ID list");
  for (const mv::NamedNumber& entry : ids.Entries) CheckField(entry.Name);
  CheckField(text);
  return 0;
}
