#include "library/NameLists.h"

#include <map>

#include "library/NameListReader.h"

namespace mv {
namespace {

NameListResult ReadWhole(NameListKind kind, std::string_view text) {
  std::map<int64_t, std::string> entries;
  NameListReader reader(kind, [&](int64_t number, const std::string& name) {
    const auto [it, added] = entries.emplace(number, name);
    if (added) return NameListReader::Take::Added;
    return it->second == name ? NameListReader::Take::Again : NameListReader::Take::Conflict;
  });
  reader.Feed(text);
  NameListResult r = reader.Finish();
  if (r.Outcome == NameListOutcome::Read)
    for (auto& [number, name] : entries) r.Entries.push_back({number, std::move(name)});
  return r;
}

}  // namespace

NameListResult ReadChannelList(std::string_view text) {
  return ReadWhole(NameListKind::Channels, text);
}

NameListResult ReadRadioIdList(std::string_view text) {
  return ReadWhole(NameListKind::RadioIds, text);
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
  return {};
}

}  // namespace mv
