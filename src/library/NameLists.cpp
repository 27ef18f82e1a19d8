#include "library/NameLists.h"

#include "library/CsvRows.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace mv {
namespace {

bool ValidUtf8(std::string_view s, size_t& badAt) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    if (c == 0) {
      badAt = i;
      return false;
    }
    if (c < 0x80)
      n = 1;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      n = 2;
    else if ((c & 0xF0) == 0xE0)
      n = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      n = 4;
    if (n == 0 || i + n > s.size()) {
      badAt = i;
      return false;
    }
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        badAt = i;
        return false;
      }
    i += n;
  }
  return true;
}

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

std::optional<int64_t> ParseMegahertz(const std::string& text) {
  const size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  const std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  const auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > 5 || frac.size() > 6 || !digits(whole) || !digits(frac))
    return std::nullopt;
  int64_t hz = std::stoll(whole) * 1000000;
  int64_t scale = 100000;
  for (const char c : frac) {
    hz += (c - '0') * scale;
    scale /= 10;
  }
  if (hz <= 0 || hz >= int64_t{100000} * 1000000) return std::nullopt;
  return hz;
}

std::optional<int64_t> ParseRadioId(const std::string& text) {
  if (text.empty() || text.size() > 8 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int64_t id = std::stoll(text);
  if (id < 1 || id > 16777215) return std::nullopt;
  return id;
}

// The line `offset` lies on, from 1: CR LF, LF and a CR alone each end a
// line, as SplitCsvRows reads them.
int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++line;
  return line;
}

using Parse = std::optional<int64_t> (*)(const std::string&);

NameListResult ReadList(std::string_view text, const std::vector<const char*>& needed,
                        Parse parse) {
  NameListResult r;
  if (text.size() >= 2 &&
      ((text[0] == '\xff' && text[1] == '\xfe') || (text[0] == '\xfe' && text[1] == '\xff'))) {
    r.Outcome = NameListOutcome::BadEncoding;
    r.Line = 1;
    r.Detail = "UTF-16";
    return r;
  }
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  if (size_t bad = 0; !ValidUtf8(text, bad)) {
    r.Outcome = NameListOutcome::BadEncoding;
    r.Line = LineAt(text, bad);
    return r;
  }
  const CsvRows rows = SplitCsvRows(text);
  if (rows.OpenQuoteLine > 0) {
    r.Outcome = NameListOutcome::BadQuoting;
    r.Line = rows.OpenQuoteLine;
    return r;
  }
  if (rows.Fields.empty()) return r;
  std::vector<size_t> at;
  for (const char* title : needed) {
    const auto& titles = rows.Fields[0];
    const auto it = std::find_if(titles.begin(), titles.end(), [&](const std::string& t) {
      return Upper(Trimmed(t)) == Upper(title);
    });
    if (it == titles.end()) {
      r.Outcome = NameListOutcome::MissingColumns;
      r.Line = rows.Lines[0];
      r.Detail = title;
      return r;
    }
    at.push_back(static_cast<size_t>(it - titles.begin()));
  }
  std::map<int64_t, std::string> entries;
  for (size_t i = 1; i < rows.Fields.size(); ++i) {
    const auto& f = rows.Fields[i];
    const auto field = [&](size_t k) {
      return at[k] < f.size() ? Trimmed(f[at[k]]) : std::string();
    };
    const std::string number = field(0);
    const std::optional<int64_t> value = parse(number);
    if (!value) {
      r.Outcome = NameListOutcome::BadValue;
      r.Line = rows.Lines[i];
      r.Detail = number;
      return r;
    }
    std::string name = field(1);
    for (size_t k = 2; k < at.size(); ++k) {
      const std::string part = field(k);
      if (!part.empty()) name += (name.empty() ? "" : " ") + part;
    }
    const auto [it, added] = entries.emplace(*value, name);
    if (!added && it->second != name) {
      r.Outcome = NameListOutcome::Duplicate;
      r.Line = rows.Lines[i];
      r.Detail = number;
      return r;
    }
  }
  if (entries.empty()) return r;
  r.Outcome = NameListOutcome::Read;
  for (auto& [number, name] : entries) r.Entries.push_back({number, std::move(name)});
  return r;
}

}  // namespace

NameListResult ReadChannelList(std::string_view text) {
  return ReadList(text, {"Frequency", "Name"}, ParseMegahertz);
}

NameListResult ReadRadioIdList(std::string_view text) {
  return ReadList(text, {"RADIO_ID", "CALLSIGN", "FIRST_NAME", "LAST_NAME"}, ParseRadioId);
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
