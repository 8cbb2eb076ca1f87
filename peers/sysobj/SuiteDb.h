// The suite database behind the host's helper objects: system information, the program
// table, report structures, department levels, footers and sign-ins, the report site, system
// users, condition scheme names, file descriptors and the message texts, in SQLite.
//
// The database keeps texts as the suite keeps them: bytes in the database's code page
// (GB2312 for a database of code page 936), stored as blobs and compared byte for byte. Every
// statement is one of the fixed statements below, with the caller's values bound as
// parameters; no text from a caller ever becomes SQL.
//
// A database is made from a seed file (see LoadSeed and demo/suite-seed.txt):
//
//   # a comment; blank lines are ignored
//   codepage 936                         the database's code page (936, 950 or 437); first
//   table MESSAGES TYPE ID LANG PARAMS TEXT   (a directive: its word, a blank, its words)
//   E<TAB>000038<TAB>CHS<TAB>1<TAB>启动参数不足%s
//   ...
//
// A "table" line names one of the tables below and the columns its rows give, in that order
// (a column it leaves out stays empty). Each following line is one row: the fields in UTF-8,
// separated by one TAB, with the escapes \t \n \r \\; the loader turns every field into the
// database's code page. The seed is read whole before anything is stored: a broken line (an
// unknown table or column, a wrong number of fields, a text the code page cannot hold, a
// message whose placeholders do not match its PARAMS) raises KvSeedError naming the line,
// and the database is left as it was.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kvsys {

// A seed file that cannot be read: the line (1-based; 0 for the whole text) and the reason.
class KvSeedError : public std::runtime_error {
 public:
  KvSeedError(int line, const std::string& reason)
      : std::runtime_error("line " + std::to_string(line) + ": " + reason), FLine(line) {}
  int Line() const { return FLine; }

 private:
  int FLine;
};

// A database that cannot be opened or read.
class KvSuiteDbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row: the column values as stored (bytes in the database's code page).
using KvSuiteRow = std::vector<AnsiString>;

// One table of the suite and its columns, in the order a row lists them.
struct KvSuiteTable {
  const char* Name;
  std::vector<const char*> Columns;
};
const std::vector<KvSuiteTable>& SuiteTables();

// The number of format placeholders (%s, %d, %5.2f ...; "%%" is none) a message text takes.
int CountPlaceholders(const std::string& text);

class KvSuiteDatabase {
 public:
  // Opens (creating when missing) the database file; ":memory:" gives a private one.
  explicit KvSuiteDatabase(const std::string& path);
  ~KvSuiteDatabase();
  KvSuiteDatabase(const KvSuiteDatabase&) = delete;
  KvSuiteDatabase& operator=(const KvSuiteDatabase&) = delete;

  // Reads a seed text and stores its rows in one transaction (see the header comment).
  // Returns the number of rows stored.
  int LoadSeed(const std::string& utf8Seed);

  // The database's code page (936 when no seed named one).
  int CodePage() const;

  // Runs one of the fixed statements of this file with the values bound in order; the rows
  // as stored. Used by the helper objects; the statement text is always a literal of theirs.
  std::vector<KvSuiteRow> Select(const char* fixedSql, const std::vector<AnsiString>& values) const;
  // The first column of the first row, or nothing.
  std::optional<AnsiString> SelectOne(const char* fixedSql,
                                      const std::vector<AnsiString>& values) const;

 private:
  void CreateSchema();
  sqlite3* FDb = nullptr;
  mutable std::mutex FLock;  // the statements kept are used by one caller at a time
  mutable std::unordered_map<std::string, sqlite3_stmt*> FStatements;  // by their text
};

}  // namespace kvsys
