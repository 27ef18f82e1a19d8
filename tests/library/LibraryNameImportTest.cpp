// Names imported into the library as the list is read: the names before
// stay whole through a list refused late in the file, a cancel or a file
// that cannot be read, and a list read whole replaces them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "LibraryContent.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryNameImport.h"
#include "library/SqliteStatement.h"

namespace mv::testing {
namespace {

namespace fs = std::filesystem;
using Kind = NameListKind;

std::string Names(LibraryDatabase& db) {
  std::string out;
  SqliteStatement s(db.Handle(), "SELECT radio_id, name FROM radio_ids ORDER BY radio_id");
  while (s.Step()) out += std::to_string(s.Int(0)) + "=" + s.Bytes(1) + ";";
  return out;
}

std::string IdList(int count, const std::string& tail = {}) {
  std::string text = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME\r\n";
  for (int i = 1; i <= count; ++i)
    text += std::to_string(i) + ",C" + std::to_string(i) + ",F,L\r\n";
  return text + tail;
}

TEST(LibraryNameImport, OldNamesStayUnlessTheWholeListIsRead) {
  TestFolder folder("mv-nameimport");
  const std::string path = (folder.Path() / "library.db").string();
  auto db = OpenLibraryAt(path, LibraryDatabase::Access::ReadWrite);
  ASSERT_TRUE(db);
  const NameImportResult first =
      ImportNameText(*db, Kind::RadioIds, "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME\n7,OLD,A,B\n");
  ASSERT_EQ(first.Outcome, NameImportOutcome::Imported) << first.Error;
  const std::string before = Names(*db);
  ASSERT_EQ(before, "7=OLD A B;");

  // A fault far into the list, after thousands of entries were stored.
  const struct {
    const char* name;
    std::string text;
    NameListOutcome outcome;
    int line;
  } refused[] = {
      {"a bad ID at the end", IdList(5000, "x,A,B,C\r\n"), NameListOutcome::BadValue, 5002},
      {"an ID named twice", IdList(5000, "17,OTHER,B,C\r\n"), NameListOutcome::Duplicate, 5002},
      {"Latin-1 at the end", IdList(5000, "9999,J\xf6rg,B,C\r\n"), NameListOutcome::BadEncoding,
       5002},
      {"titles only", IdList(0), NameListOutcome::Empty, 0},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    const NameImportResult result = ImportNameText(*db, Kind::RadioIds, r.text);
    EXPECT_EQ(result.Outcome, NameImportOutcome::ListRefused);
    EXPECT_EQ(result.List.Outcome, r.outcome);
    EXPECT_EQ(result.List.Line, r.line);
    EXPECT_EQ(Names(*db), before);
  }

  // The same entry twice is taken once; the count is of names stored.
  const NameImportResult twice = ImportNameText(*db, Kind::RadioIds, IdList(3, "2,C2,F,L\r\n"));
  ASSERT_EQ(twice.Outcome, NameImportOutcome::Imported);
  EXPECT_EQ(twice.List.Count, 3);
  EXPECT_EQ(Names(*db), "1=C1 F L;2=C2 F L;3=C3 F L;");
  EXPECT_EQ(db->NameCount(LibraryDatabase::NameKind::Channels), 0);
}

// From a file: cancelled after the first piece, or not a file at all, the
// names stay; read whole, each piece is reported.
TEST(LibraryNameImport, FromAFileWithProgressAndCancel) {
  TestFolder folder("mv-nameimport");
  auto db =
      OpenLibraryAt((folder.Path() / "library.db").string(), LibraryDatabase::Access::ReadWrite);
  ASSERT_TRUE(db);
  const fs::path list = folder.Path() / "ids.csv";
  { std::ofstream(list, std::ios::binary) << IdList(60000); }  // over 1 MiB: pieces
  ASSERT_EQ(ImportNameText(*db, Kind::RadioIds, IdList(1)).Outcome, NameImportOutcome::Imported);

  int calls = 0;
  const NameImportResult cancelled =
      ImportNameFile(*db, Kind::RadioIds, list.string(), [&](uint64_t, uint64_t) {
        ++calls;
        return false;
      });
  EXPECT_EQ(cancelled.Outcome, NameImportOutcome::Cancelled);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Names(*db), "1=C1 F L;");

  const fs::path fifo = folder.Path() / "ids.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const NameImportResult notAFile = ImportNameFile(*db, Kind::RadioIds, fifo.string());
  EXPECT_EQ(notAFile.Outcome, NameImportOutcome::FileFailed);
  EXPECT_NE(notAFile.Error.find("not a regular file"), std::string::npos) << notAFile.Error;
  EXPECT_EQ(Names(*db), "1=C1 F L;");

  uint64_t last = 0, size = 0;
  calls = 0;
  const NameImportResult whole =
      ImportNameFile(*db, Kind::RadioIds, list.string(), [&](uint64_t done, uint64_t total) {
        EXPECT_GT(done, last);
        last = done;
        size = total;
        ++calls;
        return true;
      });
  ASSERT_EQ(whole.Outcome, NameImportOutcome::Imported) << whole.Error;
  EXPECT_EQ(whole.List.Count, 60000);
  EXPECT_GT(calls, 1);
  EXPECT_EQ(last, fs::file_size(list));
  EXPECT_EQ(size, fs::file_size(list));
  EXPECT_EQ(db->NameCount(LibraryDatabase::NameKind::RadioIds), 60000);
}

}  // namespace
}  // namespace mv::testing
