// Fuzz target: any bytes as a channel list and as a DMR ID list. A list
// is taken whole or refused with a line: aborts when a reading breaks
// that (entries beside a fault, numbers out of order or range, a fault
// without its line or its text). The names read, and the bytes whole, are
// then written as a field of the library's CSV, which must stay one field
// of one row that no spreadsheet runs. The same bytes read as they come,
// in pieces whose size the first byte chooses, must give the same result;
// a list read is then imported into a library, which must then hold its
// names and nothing else, and a list refused must leave the names before.
// The bytes are also judged as the head of a file an output would replace.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/cli/OutputChecks.h"
#include "library/CsvField.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryNameImport.h"
#include "library/SqliteStatement.h"

#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>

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

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz_namelists: streamed: %s\n", what);
  std::abort();
}

bool Same(const mv::NameListResult& a, const mv::NameListResult& b) {
  return a.Outcome == b.Outcome && a.Line == b.Line && a.Detail == b.Detail;
}

void CheckPieces(mv::NameListKind kind, std::string_view text, size_t piece,
                 const mv::NameListResult& whole) {
  const mv::NameListResult r = mv::ReadNameList(kind, text, piece);
  if (!Same(r, whole)) Broken("read in pieces, another result");
  if (r.Outcome == mv::NameListOutcome::Read &&
      (size_t(r.Count) != whole.Entries.size() || r.Entries.size() != whole.Entries.size()))
    Broken("read in pieces, another count");
}

// One library for the whole run, in the system's temporary folder.
mv::LibraryDatabase& Library() {
  static const std::string path = [] {
    const auto p = std::filesystem::temp_directory_path() /
                   ("fuzz_namelists-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(p);
    return p.string();
  }();
  static std::unique_ptr<mv::LibraryDatabase> db = [] {
    std::string error;
    auto opened = mv::LibraryDatabase::Open(path, mv::LibraryDatabase::Access::ReadWrite, error);
    if (!opened) Broken(error.c_str());
    mv::SqliteStatement(opened->Handle(), "PRAGMA synchronous=OFF").Run();
    std::atexit([] {
      db.reset();
      for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
    });
    return opened;
  }();
  return *db;
}

std::map<int64_t, std::string> Stored(mv::LibraryDatabase& db) {
  std::map<int64_t, std::string> out;
  mv::SqliteStatement s(db.Handle(), "SELECT radio_id, name FROM radio_ids");
  while (s.Step()) out.emplace(s.Int(0), s.Bytes(1));
  return out;
}

void CheckImport(std::string_view text, const mv::NameListResult& whole) {
  mv::LibraryDatabase& db = Library();
  const auto before = Stored(db);
  const mv::NameImportResult r = mv::ImportNameText(db, mv::NameListKind::RadioIds, text);
  if (!Same(r.List, whole)) Broken("imported, another result");
  const auto after = Stored(db);
  if (whole.Outcome != mv::NameListOutcome::Read) {
    if (r.Outcome != mv::NameImportOutcome::ListRefused) Broken("a refused list imported");
    if (after != before) Broken("a refused list changed the names");
    return;
  }
  if (r.Outcome != mv::NameImportOutcome::Imported) Broken(r.Error.c_str());
  if (after.size() != whole.Entries.size()) Broken("imported, another count");
  for (const mv::NamedNumber& e : whole.Entries) {
    const auto it = after.find(e.Number);
    if (it == after.end() || it->second != e.Name) Broken("imported, another name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const mv::NameListResult channels = mv::ReadChannelList(text);
  Check(channels, 1, int64_t{100000} * 1000000 - 1, "channel list");
  const mv::NameListResult ids = mv::ReadRadioIdList(text);
  Check(ids, 1, 16777215, "DMR ID list");
  const size_t piece = size == 0 ? 1 : 1 + data[0] % 13;
  CheckPieces(mv::NameListKind::RadioIds, text, piece, ids);
  CheckPieces(mv::NameListKind::Channels, text, piece, channels);
  CheckImport(text, ids);
  // Whatever a file holds, judging its head is a plain answer.
  (void)mv::ExistingOutputKind(text.substr(0, 4096));
  for (const mv::NamedNumber& entry : ids.Entries) CheckField(entry.Name);
  CheckField(text);
  return 0;
}
