/*
 * Wraps NameListReader for a list already held in memory. ReadNameList feeds the text in pieces of
 * a chosen size to a reader whose sink gathers entries in a map, and returns them only when the
 * reading succeeded. The two Read functions fix the kind. NameListProblemText turns a result into
 * a message naming the line.
 */
#include "library/NameLists.h"

#include <algorithm>
#include <map>

#include "library/NameListReader.h"

namespace mv {
NameListResult ReadNameList(NameListKind kind, std::string_view text, size_t piece) {
  std::map<int64_t, std::string> entries;
  NameListReader reader(kind, [&](int64_t number, const std::string& name) {
    // emplace keeps the first name; the same name again is Again, a different one Conflict, which
    // the reader reports as Duplicate.
    const auto [it, added] = entries.emplace(number, name);
    if (added) return NameListReader::Take::Added;
    return it->second == name ? NameListReader::Take::Again : NameListReader::Take::Conflict;
  });
  // A piece of 0 would never advance the loop; 1 feeds a byte at a time.
  piece = std::max<size_t>(piece, 1);
  // Feed's result is not needed: after a fault the reader ignores further pieces, and Finish
  // reports that fault.
  for (size_t at = 0; at < text.size(); at += piece) reader.Feed(text.substr(at, piece));
  NameListResult r = reader.Finish();
  // Entries come out sorted by number, one per number; after a fault none are returned.
  if (r.Outcome == NameListOutcome::Read)
    for (auto& [number, name] : entries) r.Entries.push_back({number, std::move(name)});
  return r;
}

NameListResult ReadChannelList(std::string_view text) {
  return ReadNameList(NameListKind::Channels, text);
}

NameListResult ReadRadioIdList(std::string_view text) {
  return ReadNameList(NameListKind::RadioIds, text);
}

std::string NameListProblemText(const NameListResult& r) {
  const std::string line = "line " + std::to_string(r.Line) + ": ";
  switch (r.Outcome) {
    case NameListOutcome::Read: return {};
    case NameListOutcome::Empty: return "the list holds no entries";
    case NameListOutcome::MissingColumns: return line + "no column \"" + r.Detail + "\"";
    case NameListOutcome::BadEncoding:
      return line + "not UTF-8 text" + (r.Detail.empty() ? "" : " (" + r.Detail + ")");
    case NameListOutcome::BadValue: return line + "\"" + r.Detail + "\" is no number in range";
    case NameListOutcome::Duplicate: return line + "\"" + r.Detail + "\" is named twice";
    case NameListOutcome::BadQuoting: return line + "a quoted field is never closed";
  }
  // Reached only for a value outside the listed outcomes.
  return {};
}

}  // namespace mv
