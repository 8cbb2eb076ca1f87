// The suite database and its seed loader (see SuiteDb.h).
#include "peers/sysobj/SuiteDb.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <sstream>

#include "platform/rtl/codepage.h"

namespace kvsys {

namespace {

// One parsed seed row, ready to store.
struct SeedRow {
  const KvSuiteTable* Table;
  std::vector<int> Columns;  // indexes into Table->Columns
  std::vector<AnsiString> Values;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : FDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK)
      throw KvSuiteDbError(std::string("suite database: ") + sqlite3_errmsg(db));
  }
  // A statement the database keeps: reset, not finalized, when done.
  Statement(sqlite3* db, sqlite3_stmt* kept) : FDb(db), FStmt(kept), FKept(true) {}
  ~Statement() {
    if (FKept) {
      sqlite3_reset(FStmt);
      sqlite3_clear_bindings(FStmt);
    } else {
      sqlite3_finalize(FStmt);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the values in order, as blobs: texts are the database's bytes.
  void Bind(const std::vector<AnsiString>& values) {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
    const int n = std::min<int>(static_cast<int>(values.size()), sqlite3_bind_parameter_count(FStmt));
    for (int i = 0; i < n; ++i)
      sqlite3_bind_blob(FStmt, i + 1, values[i].data(), static_cast<int>(values[i].size()),
                        SQLITE_TRANSIENT);
  }
  bool Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw KvSuiteDbError(std::string("suite database: ") + sqlite3_errmsg(FDb));
  }
  int ColumnCount() const { return sqlite3_column_count(FStmt); }
  AnsiString Column(int i) const {
    const void* p = sqlite3_column_blob(FStmt, i);
    const int n = sqlite3_column_bytes(FStmt, i);
    return p ? AnsiString(static_cast<const char*>(p), static_cast<size_t>(n)) : AnsiString();
  }

 private:
  sqlite3* FDb;
  sqlite3_stmt* FStmt = nullptr;
  bool FKept = false;
};

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown error";
    sqlite3_free(error);
    throw KvSuiteDbError("suite database: " + text);
  }
}

const KvSuiteTable* FindTable(const std::string& name) {
  for (const KvSuiteTable& t : SuiteTables())
    if (name == t.Name) return &t;
  return nullptr;
}

// The fields of one row line: split at TAB, escapes resolved.
std::vector<std::string> SplitFields(const std::string& line, int lineNo) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\') {
      if (i + 1 >= line.size()) throw KvSeedError(lineNo, "a lone backslash at the end");
      switch (line[++i]) {
        case 't': fields.back() += '\t'; break;
        case 'n': fields.back() += '\n'; break;
        case 'r': fields.back() += '\r'; break;
        case '\\': fields.back() += '\\'; break;
        default: throw KvSeedError(lineNo, std::string("unknown escape \\") + line[i]);
      }
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// A UTF-8 field as bytes of the code page; raises when it is not UTF-8 or the code page
// cannot hold it.
AnsiString ToCodePage(const std::string& utf8, int codePage, int lineNo) {
  const WideString wide = Utf8ToUtf16(utf8);
  if (Utf16ToUtf8(wide) != utf8) throw KvSeedError(lineNo, "the line is not UTF-8");
  if (wide.empty()) return {};
  bool lost = false;
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, &lost);
  AnsiString out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, &lost);
  if (lost || n == 0)
    throw KvSeedError(lineNo, "code page " + std::to_string(codePage) + " cannot hold \"" +
                                  utf8 + "\"");
  return out;
}

// A message row's text must take the parameters its PARAMS names.
void CheckMessage(const KvSuiteTable& table, const std::vector<int>& columns,
                  const std::vector<std::string>& fields, int lineNo) {
  std::string text, params;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (std::strcmp(table.Columns[columns[i]], "TEXT") == 0) text = fields[i];
    if (std::strcmp(table.Columns[columns[i]], "PARAMS") == 0) params = fields[i];
  }
  if (params.empty() || params.size() > 2 || params.find_first_not_of("0123456789") != std::string::npos)
    throw KvSeedError(lineNo, "PARAMS must be a number");
  const int want = std::stoi(params);
  if (CountPlaceholders(text) != want)
    throw KvSeedError(lineNo, "the text takes " + std::to_string(CountPlaceholders(text)) +
                                  " parameters, PARAMS says " + params);
}

}  // namespace

const std::vector<KvSuiteTable>& SuiteTables() {
  static const std::vector<KvSuiteTable> tables = {
      // System information per company.
      {"SYSINFO", {"COMPANY", "NAME", "VALUE"}},
      // Message texts by type letter, six-digit id and language (CHS, ENG); PARAMS is the
      // number of parameters the text takes.
      {"MESSAGES", {"TYPE", "ID", "LANG", "PARAMS", "TEXT"}},
      // The program table: id, title, system code, kind, log flag, version, help id, English
      // title, "Y" when the program has no direct query.
      {"ADMMB", {"MB001", "MB002", "MB003", "MB004", "MB005", "MB006", "MB007", "MB008", "MB009"}},
      // Report structures: code, name, kind.
      {"ACTTE", {"TE001", "TE002", "TE003"}},
      // Department levels: code, name, level, parent.
      {"ACTMR", {"MR001", "MR002", "MR003", "MR004"}},
      // Accounts: code, name, level.
      {"ACTMA", {"MA001", "MA002", "MA022"}},
      // A program's preset footer and sign-in: program, footer id, footer editable, three
      // footer lines, sign-in id, sign-in editable, three sign-in lines.
      {"CMSMT",
       {"MT001", "MT002", "MT003", "MT004", "MT005", "MT006", "MT007", "MT008", "MT009", "MT010",
        "MT011"}},
      // Footers (kind "1") and sign-ins (kind "2"): kind, id, name, three lines.
      {"CMSMS", {"MS001", "MS002", "MS003", "MS004", "MS005", "MS006"}},
      // The report site: key, base address.
      {"CMSMA", {"MA001", "MA002"}},
      // Condition scheme names: name, user, program.
      {"GENES", {"ES001", "ES002", "ES003"}},
      // System users: code, name, mobile, e-mail.
      {"KVTMA", {"MA001", "MA002", "MA003", "MA004"}},
      // Integration settings: key, description, value.
      {"KVTINTMA", {"MA001", "MA002", "MA003"}},
      // Update descriptors of the suite's program files: file name in lower case,
      // modification stamp, server path.
      {"FILELIST", {"NAME", "MODIFY", "PATH"}},
      // Users' phrases.
      {"PHRASES", {"USERID", "PHRASE"}},
  };
  return tables;
}

int CountPlaceholders(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                               text[j] == '-' || text[j] == '.' || text[j] == ':'))
      ++j;
    if (j < text.size() && std::strchr("sdfgexunmp", std::tolower(static_cast<unsigned char>(text[j])))) {
      ++count;
      i = j;
    }
  }
  return count;
}

KvSuiteDatabase::KvSuiteDatabase(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string reason = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close(FDb);
    FDb = nullptr;
    throw KvSuiteDbError("cannot open the suite database " + path + ": " + reason);
  }
  sqlite3_busy_timeout(FDb, 5000);
  try {
    CreateSchema();
  } catch (...) {
    sqlite3_close(FDb);
    FDb = nullptr;
    throw;
  }
}

KvSuiteDatabase::~KvSuiteDatabase() {
  for (const auto& [sql, stmt] : FStatements) sqlite3_finalize(stmt);
  sqlite3_close(FDb);
}

void KvSuiteDatabase::CreateSchema() {
  Exec(FDb, "CREATE TABLE IF NOT EXISTS SETTINGS (NAME PRIMARY KEY, VALUE)");
  for (const KvSuiteTable& t : SuiteTables()) {
    std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + t.Name + " (";
    for (size_t i = 0; i < t.Columns.size(); ++i) sql += (i ? ", " : "") + std::string(t.Columns[i]);
    sql += ")";
    Exec(FDb, sql.c_str());  // names from the fixed table list above
  }
}

int KvSuiteDatabase::CodePage() const {
  const auto v = SelectOne("SELECT VALUE FROM SETTINGS WHERE NAME = ?", {"CodePage"});
  return v ? std::atoi(v->c_str()) : 936;
}

int KvSuiteDatabase::LoadSeed(const std::string& seed) {
  // Read everything first: a broken seed stores nothing.
  int codePage = 0;
  std::vector<SeedRow> rows;
  const KvSuiteTable* table = nullptr;
  std::vector<int> columns;
  int lineNo = 0;
  std::istringstream in(seed);
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    // Directives are a word and a blank; rows are fields and TABs.
    const bool isCodePage = line.rfind("codepage ", 0) == 0;
    const bool isTable = line.rfind("table ", 0) == 0;
    if (isCodePage) {
      const std::vector<std::string> words = SplitWords(line);
      if (codePage) throw KvSeedError(lineNo, "a second codepage line");
      if (!rows.empty() || table) throw KvSeedError(lineNo, "codepage must come before the tables");
      if (words.size() != 2) throw KvSeedError(lineNo, "codepage takes one number");
      const std::string& n = words[1];
      if (n != "936" && n != "950" && n != "437")
        throw KvSeedError(lineNo, "unknown code page " + n + " (936, 950 or 437)");
      codePage = std::stoi(n);
    } else if (isTable) {
      const std::vector<std::string> words = SplitWords(line);
      if (words.size() < 3) throw KvSeedError(lineNo, "table takes a name and its columns");
      table = FindTable(words[1]);
      if (!table) throw KvSeedError(lineNo, "unknown table " + words[1]);
      columns.clear();
      for (size_t i = 2; i < words.size(); ++i) {
        int found = -1;
        for (size_t c = 0; c < table->Columns.size(); ++c)
          if (words[i] == table->Columns[c]) found = static_cast<int>(c);
        if (found < 0) throw KvSeedError(lineNo, "table " + words[1] + " has no column " + words[i]);
        for (int c : columns)
          if (c == found) throw KvSeedError(lineNo, "column " + words[i] + " named twice");
        columns.push_back(found);
      }
    } else {
      if (!table) throw KvSeedError(lineNo, "a row before any table line");
      const std::vector<std::string> fields = SplitFields(line, lineNo);
      if (fields.size() != columns.size())
        throw KvSeedError(lineNo, "the row has " + std::to_string(fields.size()) +
                                      " fields, table " + table->Name + " takes " +
                                      std::to_string(columns.size()));
      const int cp = codePage ? codePage : 936;
      SeedRow row{table, columns, {}};
      for (const std::string& f : fields) row.Values.push_back(ToCodePage(f, cp, lineNo));
      if (std::strcmp(table->Name, "MESSAGES") == 0) CheckMessage(*table, columns, fields, lineNo);
      rows.push_back(std::move(row));
    }
  }

  Exec(FDb, "BEGIN IMMEDIATE");
  try {
    if (codePage) {
      Statement s(FDb, "INSERT OR REPLACE INTO SETTINGS (NAME, VALUE) VALUES (?, ?)");
      s.Bind({"CodePage", std::to_string(codePage)});
      s.Step();
    }
    for (const SeedRow& r : rows) {
      std::string sql = std::string("INSERT INTO ") + r.Table->Name + " (";
      std::string marks;
      for (size_t i = 0; i < r.Columns.size(); ++i) {
        sql += (i ? ", " : "") + std::string(r.Table->Columns[r.Columns[i]]);
        marks += i ? ", ?" : "?";
      }
      sql += ") VALUES (" + marks + ")";  // names from the fixed table list
      Statement s(FDb, sql.c_str());
      s.Bind(r.Values);
      s.Step();
    }
    Exec(FDb, "COMMIT");
  } catch (...) {
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  return static_cast<int>(rows.size());
}

std::vector<KvSuiteRow> KvSuiteDatabase::Select(const char* sql,
                                                const std::vector<AnsiString>& values) const {
  // The helper objects run the same few statements on every call: each is prepared once.
  std::lock_guard guard(FLock);
  auto kept = FStatements.find(sql);
  if (kept == FStatements.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(FDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      throw KvSuiteDbError(std::string("suite database: ") + sqlite3_errmsg(FDb));
    kept = FStatements.emplace(sql, stmt).first;
  }
  Statement s(FDb, kept->second);
  s.Bind(values);
  std::vector<KvSuiteRow> rows;
  while (s.Step()) {
    KvSuiteRow row;
    for (int i = 0; i < s.ColumnCount(); ++i) row.push_back(s.Column(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<AnsiString> KvSuiteDatabase::SelectOne(const char* sql,
                                                     const std::vector<AnsiString>& values) const {
  auto rows = Select(sql, values);
  if (rows.empty() || rows[0].empty()) return std::nullopt;
  return rows[0][0];
}

}  // namespace kvsys
