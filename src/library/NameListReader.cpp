/*
 * Parses a channel list or DMR ID list that arrives in pieces of any size, one byte at a time.
 * Feed holds back the first three bytes until Head can tell a byte-order mark from text. After
 * that, every byte passes the UTF-8 check in Byte and then the CSV state machine in Csv, which
 * builds row_. Each finished row goes to EndRow: the first non-blank row picks the needed columns,
 * and each later row becomes a number and a name for the sink. The first fault records result_ and
 * sets failed_, after which input is ignored; Finish flushes the last row and settles the outcome.
 */
#include "library/NameListReader.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace mv {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

bool Digits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Frequencies in MHz ("145.500000"), up to six decimals, more than 0 and
// under 100 GHz.
std::optional<int64_t> ParseMegahertz(const std::string& text) {
  // Only the first dot splits the text: "1.2.3" leaves "2.3" as the fraction, which Digits
  // refuses.
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  const std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 5 || frac.size() > 6 || !Digits(whole) || !Digits(frac))
    return std::nullopt;
  // Five whole digits at most, so stoll cannot overflow; each decimal adds its place: "145.5"
  // gives 145000000 + 5 × 100000 = 145500000 Hz.
  int64_t hz = std::stoll(whole) * 1000000;
  int64_t scale = 100000;
  for (const char c : frac) {
    hz += (c - '0') * scale;
    scale /= 10;
  }
  // "0" or "0.000000" comes to 0 Hz and is refused.
  if (hz <= 0 || hz >= int64_t{100000} * 1000000) return std::nullopt;
  return hz;
}

// IDs from 1 to 16777215.
std::optional<int64_t> ParseRadioId(const std::string& text) {
  // Eight digits at most keep stoll in range; leading zeros are accepted, so "007" reads as 7.
  if (text.empty() || text.size() > 8 || !Digits(text)) return std::nullopt;
  const int64_t id = std::stoll(text);
  if (id < 1 || id > 16777215) return std::nullopt;
  return id;
}

// The columns each list needs, the number first; a DMR ID's name is
// "CALLSIGN FIRST LAST".
std::vector<const char*> Needed(NameListKind kind) {
  if (kind == NameListKind::Channels) return {"Frequency", "Name"};
  return {"RADIO_ID", "CALLSIGN", "FIRST_NAME", "LAST_NAME"};
}

}  // namespace

NameListReader::NameListReader(NameListKind kind, Sink sink)
    : kind_(kind), sink_(std::move(sink)) {}

void NameListReader::Fail(NameListOutcome outcome, int line, std::string detail) {
  failed_ = true;
  result_.Outcome = outcome;
  result_.Line = line;
  result_.Detail = std::move(detail);
}

bool NameListReader::Feed(std::string_view bytes) {
  if (!headDone_) {
    // head_ is under three bytes while headDone_ is false, so this never underflows; a list
    // shorter than three bytes reaches Head only in Finish.
    const size_t take = std::min(bytes.size(), 3 - head_.size());
    head_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (head_.size() < 3) return !failed_;
    Head(head_);
  }
  for (const char c : bytes) {
    if (failed_) break;
    Byte(c);
  }
  return !failed_;
}

// A UTF-16 list is refused at once, a UTF-8 byte-order mark skipped.
void NameListReader::Head(std::string_view bytes) {
  headDone_ = true;
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xff' && bytes[1] == '\xfe') || (bytes[0] == '\xfe' && bytes[1] == '\xff'))) {
    Fail(NameListOutcome::BadEncoding, 1, "UTF-16");
    return;
  }
  // Only the whole three-byte mark is skipped; any other bytes held here are the list's first
  // text.
  if (bytes.starts_with("\xef\xbb\xbf")) bytes.remove_prefix(3);
  for (const char c : bytes)
    if (!failed_) Byte(c);
}

// UTF-8 first (no zero byte, no byte of another encoding), then the CSV.
void NameListReader::Byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (pending_ > 0) {
    // A byte that is not 10xxxxxx where a continuation is owed is reported on the line of its lead
    // byte.
    if ((u & 0xC0) != 0x80) {
      Fail(NameListOutcome::BadEncoding, pendingLine_);
      return;
    }
    --pending_;
  } else if (u == 0 || (u >= 0x80 && u < 0xC2) || u > 0xF4) {
    // Zero bytes, stray continuation bytes, the lead bytes C0 and C1, and bytes above F4 are
    // refused.
    Fail(NameListOutcome::BadEncoding, line_);
    return;
  } else if (u >= 0x80) {
    // F0 to F4 lead four-byte sequences, E0 to EF three-byte ones, C2 to DF two-byte ones.
    pending_ = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : 1;
    pendingLine_ = line_;
  }
  Csv(c);
}

void NameListReader::Csv(char c) {
  // The byte after a quote inside quotes decides: a second quote is a literal one; anything else
  // closes the field and is then read as unquoted.
  if (quoteSeen_) {
    quoteSeen_ = false;
    if (c == '"') {
      row_.back() += '"';
      return;
    }
    quoted_ = false;
  }
  if (afterCr_) {
    afterCr_ = false;
    if (c == '\n') {
      // The line was counted at the CR; inside quotes both bytes are text.
      if (quoted_) row_.back() += c;
      return;
    }
  }
  if (quoted_) {
    if (c == '"') {
      quoteSeen_ = true;
      return;
    }
    if (c == '\n') ++line_;
    if (c == '\r') {
      ++line_;
      afterCr_ = true;
    }
    row_.back() += c;
    return;
  }
  switch (c) {
    case '"':
      // A quote anywhere outside quotes opens quoting, even in mid-field; any_ keeps a row of just
      // "" from passing for blank.
      quoted_ = true;
      any_ = true;
      break;
    case ',': row_.emplace_back(); break;
    // A CR ends the row at once; an LF right after it is swallowed through afterCr_.
    case '\r': afterCr_ = true; [[fallthrough]];
    case '\n':
      EndRow();
      // Faults in the next row report the line it starts on, even when quoted breaks carry it over
      // several lines.
      rowLine_ = ++line_;
      break;
    default: row_.back() += c;
  }
}

void NameListReader::EndRow() {
  // A line holding one empty unquoted field is skipped, both before and after the titles.
  if (any_ || row_.size() > 1 || !row_[0].empty()) {
    if (titlesRead_)
      Entry();
    else
      Titles();
  }
  row_.assign(1, {});
  any_ = false;
}

void NameListReader::Titles() {
  titlesRead_ = true;
  for (const char* title : Needed(kind_)) {
    // The first matching title wins, compared trimmed and case-blind. columns_ follows Needed's
    // order, so index 0 is always the number.
    const auto it = std::find_if(row_.begin(), row_.end(), [&](const std::string& t) {
      return Upper(Trimmed(t)) == Upper(title);
    });
    if (it == row_.end()) {
      Fail(NameListOutcome::MissingColumns, rowLine_, title);
      return;
    }
    columns_.push_back(static_cast<size_t>(it - row_.begin()));
  }
}

void NameListReader::Entry() {
  const auto field = [&](size_t k) {
    // A row shorter than a needed column gives an empty field rather than a fault.
    return columns_[k] < row_.size() ? Trimmed(row_[columns_[k]]) : std::string();
  };
  const std::string number = field(0);
  const std::optional<int64_t> value =
      kind_ == NameListKind::Channels ? ParseMegahertz(number) : ParseRadioId(number);
  if (!value) {
    Fail(NameListOutcome::BadValue, rowLine_, number);
    return;
  }
  std::string name = field(1);
  for (size_t k = 2; k < columns_.size(); ++k) {
    const std::string part = field(k);
    // Empty parts are skipped: CALLSIGN "AB1CD", FIRST_NAME "", LAST_NAME "Smith" give "AB1CD
    // Smith".
    if (!part.empty()) name += (name.empty() ? "" : " ") + part;
  }
  switch (sink_(*value, name)) {
    case Take::Added: ++taken_; break;
    case Take::Again: break;
    case Take::Conflict: Fail(NameListOutcome::Duplicate, rowLine_, number); break;
  }
}

NameListResult NameListReader::Finish() {
  // A list shorter than three bytes is judged here.
  if (!headDone_ && !failed_) Head(head_);
  if (!failed_ && pending_ > 0) Fail(NameListOutcome::BadEncoding, pendingLine_);
  if (!failed_) {
    // A final quote closed the last field.
    if (quoteSeen_) quoted_ = false;
    if (quoted_) {
      Fail(NameListOutcome::BadQuoting, rowLine_);
    } else {
      // Flushes a last row that has no line break after it.
      EndRow();
    }
  }
  if (!failed_ && taken_ > 0) {
    result_.Outcome = NameListOutcome::Read;
    result_.Count = taken_;
  }
  // Finishing twice gives the same result.
  failed_ = true;
  return result_;
}

}  // namespace mv
