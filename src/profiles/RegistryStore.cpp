#include "profiles/RegistryStore.h"

#include "common/DebugLog.h"
#include "common/UserNotice.h"
#include "profiles/SetAside.h"
#include "profiles/UserFolders.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace zrv {

namespace {

constexpr int BusyTimeoutMs = 10000;

const char* const SchemaSql =
    "CREATE TABLE IF NOT EXISTS registry_keys("
    " root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    " PRIMARY KEY(root, path)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS registry_values("
    " root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(root, path, name)) WITHOUT ROWID;";

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            DebugLog("registry: cannot prepare statement: %s", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    void BindKey(uint32_t root, const std::string& keyPath) {
        sqlite3_bind_int64(stmt_, 1, root);
        sqlite3_bind_text(stmt_, 2, keyPath.c_str(), -1, SQLITE_TRANSIENT);
    }
    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void BindBlob(int index, std::span<const uint8_t> data) {
        // A zero-length blob must stay a blob, not NULL.
        static const uint8_t empty = 0;
        sqlite3_bind_blob(stmt_, index, data.empty() ? &empty : data.data(),
                          static_cast<int>(data.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* Get() { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The error of the last failed call, never SQLITE_OK.
int FailureCode(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

bool IsBrokenDatabaseError(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
}

// The settings database's problems are one topic: the user hears the first of them.
void TellUser(const std::string& message) {
    TellUserOnce("settings database", message);
}

} // namespace

std::string NormalizeKeyPath(const std::string& keyPath) {
    const size_t first = keyPath.find_first_not_of('\\');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = keyPath.find_last_not_of('\\');
    return keyPath.substr(first, last - first + 1);
}

bool RegistryStore::IsValidRoot(uint32_t root) {
    return root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE;
}

RegistryStore::RegistryStore(std::filesystem::path databaseFile)
    : databaseFile_(std::move(databaseFile)) {
    std::error_code ignored;
    std::filesystem::create_directories(databaseFile_.parent_path(), ignored);
    const int result = Open();
    if (result == SQLITE_OK) {
        return;
    }
    // Only a file that is damaged or not a database is moved aside; a busy database is
    // another program at work, never a reason to touch the file.
    if (IsBrokenDatabaseError(result) && std::filesystem::exists(databaseFile_, ignored)) {
        MoveBrokenDatabaseAside();
        if (Open() == SQLITE_OK) {
            return;
        }
    }
    TellUser("cannot open the settings database " + databaseFile_.string() +
             "; settings are not saved");
}

RegistryStore::~RegistryStore() {
    sqlite3_close(db_);
}

void RegistryStore::ReleaseMemory() {
    if (db_ != nullptr)
        sqlite3_db_release_memory(db_);
}

std::shared_ptr<RegistryStore> RegistryStore::ForCurrentUser() {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<RegistryStore>> stores;
    const std::filesystem::path path = RegistryDatabasePath();
    std::lock_guard lock(mutex);
    if (auto existing = stores[path].lock()) {
        return existing;
    }
    auto store = std::make_shared<RegistryStore>(path);
    stores[path] = store;
    return store;
}

int RegistryStore::Open() {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(databaseFile_.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        DebugLog("registry: cannot open %s: %s", databaseFile_.c_str(), sqlite3_errstr(opened));
        sqlite3_close(db);
        return opened;
    }
    db_ = db;
    const int configured = Configure();
    if (configured != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return configured;
}

// WAL lets one program read while the other writes; the busy timeout makes a writer wait
// for the other's transaction instead of failing. The integrity check finds a file that
// is not (or no longer) a database before any value is trusted.
int RegistryStore::Configure() {
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    if (!Execute("PRAGMA synchronous=NORMAL") || !Execute("PRAGMA journal_mode=WAL") ||
        !Execute(SchemaSql)) {
        return FailureCode(db_);
    }
    Statement check(db_, "PRAGMA quick_check");
    if (!check.Ok() || check.Step() != SQLITE_ROW) {
        return FailureCode(db_);
    }
    const auto* verdict = sqlite3_column_text(check.Get(), 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
        DebugLog("registry: integrity check failed: %s",
                 verdict ? reinterpret_cast<const char*>(verdict) : "(none)");
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

bool RegistryStore::Execute(const char* sql) {
    // Switching to WAL needs a moment of exclusive access; another program opening the same
    // fresh database at that instant makes it busy, so retry within the busy timeout. The
    // limit is a time, not a count: a statement that waits in the busy handler itself
    // (BEGIN IMMEDIATE behind another writer) must not wait the timeout once per attempt.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        char* error = nullptr;
        const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        if (result == SQLITE_OK) {
            return true;
        }
        DebugLog("registry: '%s' failed: %s", sql, error ? error : sqlite3_errstr(result));
        sqlite3_free(error);
        if ((result & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void RegistryStore::MoveBrokenDatabaseAside() {
    std::error_code error;
    const std::filesystem::path aside = MoveAsideUnique(databaseFile_, error);
    if (aside.empty()) {
        DebugLog("registry: cannot move %s aside: %s", databaseFile_.c_str(),
                 error.message().c_str());
        return;
    }
    // The journal files belong to the kept database; a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        RenameWithoutReplacing(databaseFile_.string() + suffix, aside.string() + suffix, ignored);
    }
    TellUser("the settings database " + databaseFile_.string() +
             " could not be read; it was kept as " + aside.string() + " and a new one was started");
}

bool RegistryStore::InsertKey(uint32_t root, const std::string& keyPath) {
    Statement insert(db_, "INSERT OR IGNORE INTO registry_keys(root, path) VALUES(?1, ?2)");
    if (!insert.Ok()) {
        return false;
    }
    insert.BindKey(root, keyPath);
    return insert.Step() == SQLITE_DONE;
}

bool RegistryStore::KeyExists(uint32_t root, const std::string& keyPath) {
    if (!db_ || !IsValidRoot(root)) {
        return false;
    }
    Statement query(db_, "SELECT 1 FROM registry_keys WHERE root = ?1 AND path = ?2");
    if (!query.Ok()) {
        return false;
    }
    query.BindKey(root, NormalizeKeyPath(keyPath));
    return query.Step() == SQLITE_ROW;
}

bool RegistryStore::OpenKey(uint32_t root, const std::string& keyPath, bool create) {
    if (!db_ || !IsValidRoot(root)) {
        return false;
    }
    if (KeyExists(root, keyPath)) {
        return true;
    }
    return create && InsertKey(root, NormalizeKeyPath(keyPath));
}

std::optional<RegistryValue> RegistryStore::ReadValue(uint32_t root, const std::string& keyPath,
                                                      const std::string& name) {
    if (!db_ || !IsValidRoot(root)) {
        return std::nullopt;
    }
    Statement query(db_, "SELECT type, data FROM registry_values"
                         " WHERE root = ?1 AND path = ?2 AND name = ?3");
    if (!query.Ok()) {
        return std::nullopt;
    }
    query.BindKey(root, NormalizeKeyPath(keyPath));
    query.BindText(3, name);
    if (query.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    RegistryValue value;
    value.Type = static_cast<RegistryValueType>(sqlite3_column_int64(query.Get(), 0));
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(query.Get(), 1));
    const int size = sqlite3_column_bytes(query.Get(), 1);
    if (data && size > 0) {
        value.Data.assign(data, data + size);
    }
    return value;
}

bool RegistryStore::WriteValue(uint32_t root, const std::string& keyPath, const std::string& name,
                               RegistryValueType type, std::span<const uint8_t> data) {
    if (!db_ || !IsValidRoot(root)) {
        return false;
    }
    const std::string key = NormalizeKeyPath(keyPath);
    // IMMEDIATE takes the write lock up front, so two writers queue on the busy timeout
    // instead of failing when a read lock would have to be upgraded.
    if (!Execute("BEGIN IMMEDIATE")) {
        return false;
    }
    Statement upsert(db_, "INSERT INTO registry_values(root, path, name, type, data)"
                          " VALUES(?1, ?2, ?3, ?4, ?5)"
                          " ON CONFLICT(root, path, name) DO UPDATE"
                          " SET type = excluded.type, data = excluded.data"
                          // An unchanged value is not rewritten: nothing goes to the journal.
                          " WHERE type IS NOT excluded.type OR data IS NOT excluded.data");
    bool written = InsertKey(root, key) && upsert.Ok();
    if (written) {
        upsert.BindKey(root, key);
        upsert.BindText(3, name);
        upsert.BindInt(4, type);
        upsert.BindBlob(5, data);
        written = upsert.Step() == SQLITE_DONE;
    }
    if (written && Execute("COMMIT")) {
        return true;
    }
    Execute("ROLLBACK");
    return false;
}

bool RegistryStore::WriteBinary(uint32_t root, const std::string& keyPath, const std::string& name,
                                std::span<const uint8_t> data) {
    return WriteValue(root, keyPath, name, REG_BINARY, data);
}

bool RegistryStore::WriteDword(uint32_t root, const std::string& keyPath, const std::string& name,
                               uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteValue(root, keyPath, name, REG_DWORD, bytes);
}

bool RegistryStore::DeleteValue(uint32_t root, const std::string& keyPath,
                                const std::string& name) {
    if (!db_ || !IsValidRoot(root)) {
        return false;
    }
    Statement remove(db_,
                     "DELETE FROM registry_values WHERE root = ?1 AND path = ?2 AND name = ?3");
    if (!remove.Ok()) {
        return false;
    }
    remove.BindKey(root, NormalizeKeyPath(keyPath));
    remove.BindText(3, name);
    return remove.Step() == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

} // namespace zrv
