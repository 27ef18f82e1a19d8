#pragma once
// A library damaged the way a failing disk or a stray write damages one.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace mv::testing {

// Garbles the `nth` leaf page of the logs' table of the (closed) library
// at `path`, header and all: its searches fail "database disk image is
// malformed" while much of the library still reads.
inline void GarbleLogsPage(const std::string& path, int nth = 0) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "SELECT pageno, pgsize FROM dbstat WHERE name = 'logs' AND "
                     "pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET ?1",
                     -1, &st, nullptr);
  sqlite3_bind_int(st, 1, nth);
  const bool found = sqlite3_step(st) == SQLITE_ROW;
  const int64_t page = found ? sqlite3_column_int64(st, 0) : 0;
  const int64_t size = found ? sqlite3_column_int64(st, 1) : 0;
  sqlite3_finalize(st);
  sqlite3_close(h);
  ASSERT_TRUE(found);
  std::string bytes = Slurp(path);
  std::fill(bytes.begin() + (page - 1) * size, bytes.begin() + page * size, '\x55');
  WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace mv::testing
