#pragma once
// One prepared SQLite statement, finalized with the object. Texts the
// program stores are byte strings (Latin-1 record texts, file-system
// paths): they are bound and read back as blobs, byte for byte.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mv {

// A column's value kept past the row it came from, with its storage class.
struct SqliteValueFree {
  void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using SqliteValue = std::unique_ptr<sqlite3_value, SqliteValueFree>;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, std::string_view sql);  // throws SqliteError
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameters count from 1, as in SQL.
  void BindInt(int index, int64_t value);
  void BindReal(int index, double value);
  void BindBlob(int index, std::string_view bytes);
  void BindText(int index, std::string_view text);
  void BindNull(int index);
  // Binds a kept value as it was, storage class and all.
  void BindValue(int index, const sqlite3_value* value);

  // Runs to the next row: true while there is one. Throws on errors.
  bool Step();
  // Runs a statement that gives no rows, then readies it for new values.
  void Run();
  void Reset();

  int64_t Int(int column) const;
  double Real(int column) const;
  bool IsNull(int column) const;
  // The column's bytes, whatever its storage class.
  std::string Bytes(int column) const;
  std::string_view View(int column) const;
  SqliteValue Value(int column) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace mv
