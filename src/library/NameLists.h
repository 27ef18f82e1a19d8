#pragma once
// The two lists of names a user imports into the library: a channel list
// as radio-programming software exports it (columns Location, Name,
// Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode, ...,
// Mode, Comment; only Name and Frequency are read) and a DMR ID list
// (RADIO_ID, CALLSIGN, FIRST_NAME, LAST_NAME, CITY, STATE, COUNTRY; the
// first four are read). Both are CSV in UTF-8 (a byte-order mark is
// skipped), columns found by their titles in the first row, in any order,
// any case. A list is taken whole or not at all: the first fault, in the
// order of the file, ends the reading with its line, and nothing of the
// list is kept. NameListReader.h reads a list as it comes; the functions
// here read a text held whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

enum class NameListKind { Channels, RadioIds };

enum class NameListOutcome {
  Read,
  Empty,           // no title row, or no entry below it
  MissingColumns,  // a column the list needs is not among the titles
  BadEncoding,     // not UTF-8 (UTF-16, Latin-1 ...), or a zero byte
  BadValue,        // a frequency or an ID that is no number in range
  Duplicate,       // the same frequency or ID twice with different names
  BadQuoting,      // a quoted field left open
};

struct NamedNumber {
  int64_t Number = 0;  // frequency in Hz, or the radio ID
  std::string Name;    // UTF-8
};

struct NameListResult {
  NameListOutcome Outcome = NameListOutcome::Empty;
  std::vector<NamedNumber> Entries;  // empty unless Read; by number
  int64_t Count = 0;                 // entries taken, when Read
  int Line = 0;                      // of the fault, from 1
  std::string Detail;                // the missing column, or the field at fault
};

// The list in `text`, handed to the reader `piece` bytes at a time (tests
// and fuzzing read it in small pieces, as a file comes).
NameListResult ReadNameList(NameListKind kind, std::string_view text,
                            size_t piece = std::string_view::npos);

// Frequencies in MHz ("145.500000"), up to six decimals, more than 0 and
// under 100 GHz.
NameListResult ReadChannelList(std::string_view text);
// IDs from 1 to 16777215; the name is "CALLSIGN FIRST LAST".
NameListResult ReadRadioIdList(std::string_view text);

// "line 12: the frequency \"abc\" is no number" and the like, for the
// window and the companion.
std::string NameListProblemText(const NameListResult& result);

}  // namespace mv
