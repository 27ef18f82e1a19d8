#pragma once
// Reads a channel list or a DMR ID list (NameLists.h) piece by piece, as
// the file comes: each entry goes to a sink as soon as its line ends, so
// a list of a million IDs is never held whole, neither as text nor as
// rows. The first fault, in the order of the file, ends the reading with
// its line; what the sink took before is then the caller's to undo.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/NameLists.h"

namespace mv {

class NameListReader {
 public:
  // What the sink did with an entry: a number named differently before
  // ends the reading with Duplicate; one named the same again is no fault.
  enum class Take { Added, Again, Conflict };
  using Sink = std::function<Take(int64_t number, const std::string& name)>;

  NameListReader(NameListKind kind, Sink sink);

  // The next bytes of the list; false once a fault is found (the rest is
  // then ignored).
  bool Feed(std::string_view bytes);
  // The end of the list: Read with the number of entries taken, or the
  // first fault. Entries stay empty: the sink has them.
  NameListResult Finish();

 private:
  void Head(std::string_view bytes);
  void Byte(char c);
  void Csv(char c);
  void EndRow();
  void Titles();
  void Entry();
  void Fail(NameListOutcome outcome, int line, std::string detail = {});

  NameListKind kind_;
  Sink sink_;
  NameListResult result_;
  bool failed_ = false;

  // The first bytes, until a byte-order mark is told from text.
  std::string head_;
  bool headDone_ = false;

  // UTF-8: continuation bytes still expected, and the line of their lead.
  int pending_ = 0;
  int pendingLine_ = 0;

  // CSV, as SplitCsvRows reads it: quoted fields hold commas, doubled
  // quotes and line breaks; CR LF, LF and a CR alone end a row.
  std::vector<std::string> row_ = std::vector<std::string>(1);
  bool quoted_ = false;
  bool quoteSeen_ = false;  // a quote inside a quoted field: closing, or doubled?
  bool afterCr_ = false;    // an LF now belongs to the CR before it
  bool any_ = false;        // the row held a quoted field (an empty one counts)
  int line_ = 1;
  int rowLine_ = 1;

  bool titlesRead_ = false;
  std::vector<size_t> columns_;  // the needed columns' places in a row
  int64_t taken_ = 0;
};

}  // namespace mv
