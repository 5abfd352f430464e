/*
 * Keeps events, exceptions and small key-value pairs in one SQLite file. Open, OpenReadOnly and
 * Shared all end in OpenFile, which opens the connection and, when it may create, runs the schema.
 * Each read or write then prepares its own Statement, binds values, steps it and lets the
 * destructor finalise it. Shared hands the same connection to callers that name the same folder
 * for as long as one of them holds it.
 */
#include "ads/services/ServicesDatabase.h"

#include <map>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// WAL with NORMAL sync: a commit costs no fsync, so logging stays cheap inside fast
// headless runs; a crash of the machine may lose the last events, never corrupt the file.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, sink TEXT NOT NULL, name TEXT NOT NULL,"
    " params TEXT NOT NULL, revenue REAL, currency TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS exceptions ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, message TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// The engine's clock when one runs (tests move it), else the system's.
std::string NowText() {
  DateTime now;
  if (Engine* engine = Engine::TryGet())
    now = engine->GetClock().NowUtc();
  else
    now = SystemClock().NowUtc();
  // Milliseconds are padded to three digits, so 7 becomes ".007" and times of equal date format
  // still sort as text.
  return now.ToString() + fmt::format(".{:03}", now.Millisecond());
}

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // The length -1 makes SQLite read the text up to its terminating zero. On failure _stmt stays
    // null, which callers test through operator bool before binding; finalising null does nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
      VantLog::StaticError("ServicesDatabase", "prepare failed: {0}", std::string(sqlite3_errmsg(db)));
      _stmt = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return _stmt != nullptr; }
  sqlite3_stmt* get() const { return _stmt; }
  void Text(int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would store as NULL.
    sqlite3_bind_text(_stmt, index, text.empty() ? "" : text.data(), int(text.size()), SQLITE_TRANSIENT);
  }
  std::string ColumnText(int index) const {
    // The text has to be fetched before its byte count, because the first call may convert the
    // value to UTF-8 and change its length. The result is copied since SQLite's pointer dies with
    // the next step or finalise. SQL NULL gives an empty string.
    const unsigned char* text = sqlite3_column_text(_stmt, index);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(_stmt, index)))
                : std::string();
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

std::mutex& SharedLock() {
  static std::mutex lock;
  return lock;
}
// Weak pointers let the connection close when its last user drops it; the map itself keeps no
// database open. Access it only under SharedLock.
std::map<std::filesystem::path, std::weak_ptr<ServicesDatabase>>& SharedMap() {
  static std::map<std::filesystem::path, std::weak_ptr<ServicesDatabase>> map;
  return map;
}

}  // namespace

std::shared_ptr<ServicesDatabase> ServicesDatabase::Open(const std::filesystem::path& dataDir) {
  return OpenFile(dataDir, true);
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::OpenReadOnly(const std::filesystem::path& dataDir) {
  return OpenFile(dataDir, false);
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::Shared(const std::filesystem::path& dataDir) {
  std::lock_guard lock(SharedLock());
  // The lock is held across Open as well, so two threads asking for one folder cannot both open
  // it. A failed open leaves an empty slot and the next call tries again. Paths are compared as
  // spelled: "data" and "./data" get separate connections.
  auto& slot = SharedMap()[dataDir];
  if (auto existing = slot.lock()) return existing;
  auto opened = Open(dataDir);
  slot = opened;
  return opened;
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::OpenFile(const std::filesystem::path& dataDir, bool create) {
  // An empty folder would put the file in the working directory.
  if (dataDir.empty()) {
    VantLog::StaticError("ServicesDatabase", "no data folder: nothing is recorded");
    return nullptr;
  }
  const std::filesystem::path path = dataDir / kFileName;
  std::error_code ec;
  if (create) {
    // The error code is not examined here: if the folder could not be made, opening the file below
    // fails and logs it.
    std::filesystem::create_directories(dataDir, ec);
  } else if (!std::filesystem::exists(path, ec)) {
    // A missing file is an ordinary answer for a reader, so it returns null without a log line.
    return nullptr;
  }
  sqlite3* db = nullptr;
  // FULLMUTEX makes SQLite serialise calls on this connection, which sharing it between threads
  // relies on.
  const int flags = (create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    VantLog::StaticError("ServicesDatabase", "cannot open {0}: {1}", path.string(),
                         std::string(db ? sqlite3_errmsg(db) : "out of memory"));
    // SQLite usually hands out a handle even when opening fails, and it must be closed. Closing
    // null is harmless.
    sqlite3_close(db);
    return nullptr;
  }
  // When another connection holds a lock, SQLite retries for up to 2000 milliseconds before it
  // reports busy.
  sqlite3_busy_timeout(db, 2000);
  // The constructor is private, so std::make_shared cannot be used. From here the object owns the
  // handle, and a schema failure closes it through the destructor.
  std::shared_ptr<ServicesDatabase> result(new ServicesDatabase(db, path));
  if (create && !result->Exec(kSchema)) return nullptr;
  return result;
}

// sqlite3_close refuses while statements are unfinalised; here they are locals of the methods and
// gone by then.
ServicesDatabase::~ServicesDatabase() { sqlite3_close(_db); }

bool ServicesDatabase::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  VantLog::StaticError("ServicesDatabase", "{0}", std::string(error ? error : "unknown error"));
  // The message is allocated by SQLite and has to be released with its own function.
  sqlite3_free(error);
  return false;
}

bool ServicesDatabase::AddEvent(std::string_view sink, std::string_view name, const nlohmann::json& params,
                                std::optional<double> revenue, std::string_view currency) {
  Statement stmt(_db,
                 "INSERT INTO events (time, sink, name, params, revenue, currency) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  if (!stmt) return false;
  const std::string time = NowText();
  const std::string paramsText = params.dump();
  stmt.Text(1, time);
  stmt.Text(2, sink);
  stmt.Text(3, name);
  stmt.Text(4, paramsText);
  // NULL keeps "no revenue" apart from a revenue of 0, and Events turns it back into an empty
  // optional.
  if (revenue)
    sqlite3_bind_double(stmt.get(), 5, *revenue);
  else
    sqlite3_bind_null(stmt.get(), 5);
  stmt.Text(6, currency);
  if (sqlite3_step(stmt.get()) == SQLITE_DONE) return true;
  VantLog::StaticError("ServicesDatabase", "event not written: {0}", std::string(sqlite3_errmsg(_db)));
  return false;
}

bool ServicesDatabase::AddException(std::string_view message) {
  Statement stmt(_db, "INSERT INTO exceptions (time, message) VALUES (?1, ?2)");
  if (!stmt) return false;
  const std::string time = NowText();
  stmt.Text(1, time);
  stmt.Text(2, message);
  if (sqlite3_step(stmt.get()) == SQLITE_DONE) return true;
  VantLog::StaticError("ServicesDatabase", "crash report not written: {0}", std::string(sqlite3_errmsg(_db)));
  return false;
}

std::vector<ServicesDatabase::EventRow> ServicesDatabase::Events() const {
  std::vector<EventRow> rows;
  Statement stmt(_db, "SELECT id, time, sink, name, params, revenue, currency FROM events ORDER BY id");
  if (!stmt) return rows;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    EventRow row;
    row.id = sqlite3_column_int64(stmt.get(), 0);
    row.time = stmt.ColumnText(1);
    row.sink = stmt.ColumnText(2);
    row.name = stmt.ColumnText(3);
    // With exceptions off, unreadable text gives a discarded value, which is replaced by an empty
    // array so that the row is still returned.
    row.params = nlohmann::json::parse(stmt.ColumnText(4), nullptr, false);
    if (row.params.is_discarded()) row.params = nlohmann::json::array();
    if (sqlite3_column_type(stmt.get(), 5) != SQLITE_NULL) row.revenue = sqlite3_column_double(stmt.get(), 5);
    row.currency = stmt.ColumnText(6);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ServicesDatabase::ExceptionRow> ServicesDatabase::Exceptions() const {
  std::vector<ExceptionRow> rows;
  Statement stmt(_db, "SELECT id, time, message FROM exceptions ORDER BY id");
  if (!stmt) return rows;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    rows.push_back({sqlite3_column_int64(stmt.get(), 0), stmt.ColumnText(1), stmt.ColumnText(2)});
  return rows;
}

std::optional<std::string> ServicesDatabase::GetValue(std::string_view key) const {
  Statement stmt(_db, "SELECT value FROM kv WHERE key = ?1");
  if (!stmt) return std::nullopt;
  stmt.Text(1, key);
  // A missing key gives nullopt, while a stored empty text gives an empty string.
  if (sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return stmt.ColumnText(0);
}

bool ServicesDatabase::SetValue(std::string_view key, std::string_view value) {
  // The primary key on key makes this overwrite an existing value instead of adding a second row.
  Statement stmt(_db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
  if (!stmt) return false;
  stmt.Text(1, key);
  stmt.Text(2, value);
  return sqlite3_step(stmt.get()) == SQLITE_DONE;
}

}  // namespace orbix
