#include "platform/store/SqliteStore.h"

#include "platform/Log.h"
#include "platform/store/Checkpointer.h"
#include "platform/store/PersistentFolder.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "progress.db";
constexpr const char* kCreateTable = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, "
                                     "value INTEGER NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO progress(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// About 1 MB of log (one page per write) before the worker folds it back in a pause of writing;
// 8 MB before it does so whether writing pauses or not.
constexpr int kCheckpointPages = 256;
constexpr int kUrgentCheckpointPages = 2048;
// Another process holding the write lock keeps it for microseconds; never wait long on the frame.
constexpr int kBusyTimeoutMs = 20;

enum class Verdict {
    Usable,
    NotOurs,     // not a readable database of this store: move it aside
    Unavailable, // cannot be opened or written here at all
};

struct Attempt {
    Verdict verdict = Verdict::Usable;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    MemoryStore values;
    // Stored values beyond 32 bits, brought to the nearest limit as they were read.
    int clamped = 0;
    std::string firstClamped; // `"key" value`, for the log line

    void fail(Verdict v, std::string why) {
        verdict = v;
        reason = std::move(why);
        sqlite3_finalize(upsert);
        upsert = nullptr;
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

bool damaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Runs one statement and hands each row to `row`; returns the final result code.
template <class Row> int query(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            row(stmt);
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string text(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
             : std::string();
}

// The column holds 64-bit integers, and another program may have stored any of them: a value
// beyond 32 bits reads as the nearest 32-bit limit, never as its low 32 bits (which would turn
// a debt of 2147483649 into a fortune and 4294967297 into "bought").
int clampedInt(sqlite3_stmt* stmt, int column, bool& clamped) {
    const std::int64_t value = sqlite3_column_int64(stmt, column);
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    clamped = value < lowest || value > highest;
    return static_cast<int>(value < lowest ? lowest : value > highest ? highest : value);
}

// A key as a log line shows it. Any bytes may be a key, but the line stays one short line of
// valid text (the state dump writes the log as JSON): other than printable ASCII shows as '?'.
std::string shownKey(std::string_view key) {
    constexpr std::size_t kMax = 60;
    std::string shown;
    for (const char c : key.substr(0, kMax)) {
        shown += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return key.size() > kMax ? shown + "..." : shown;
}

// Every stored value into the attempt's copy.
int loadValues(Attempt& a) {
    return query(a.db, "SELECT key, value FROM progress", [&](sqlite3_stmt* s) {
        bool clamped = false;
        const std::string key = text(s, 0);
        a.values.setInt(key, clampedInt(s, 1, clamped));
        if (clamped && a.clamped++ == 0) {
            a.firstClamped =
                "\"" + shownKey(key) + "\" " + std::to_string(sqlite3_column_int64(s, 1));
        }
    });
}

// Fails the attempt for a result code that is not OK; true when it did.
bool failed(Attempt& a, int rc) {
    if (rc == SQLITE_OK) {
        return false;
    }
    std::string why = a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc);
    a.fail(damaged(rc) ? Verdict::NotOurs : Verdict::Unavailable, std::move(why));
    return true;
}

// Only the progress table, with its two columns, is ours; anything else belongs to someone else.
// Sets `hasTable` when the table is there already.
bool checkSchema(Attempt& a, bool& hasTable) {
    hasTable = false;
    bool foreign = false;
    int rc = query(a.db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* s) {
        if (text(s, 0) == "table" && text(s, 1) == "progress") {
            hasTable = true;
        } else {
            foreign = true;
        }
    });
    if (failed(a, rc)) {
        return false;
    }
    if (foreign) {
        a.fail(Verdict::NotOurs, "it holds tables that are not the progress store's");
        return false;
    }
    if (!hasTable) {
        return true;
    }
    std::string columns;
    rc = query(a.db, "SELECT name, type, pk FROM pragma_table_info('progress')",
               [&](sqlite3_stmt* s) {
                   columns += text(s, 0) + " " + text(s, 1) + " " + text(s, 2) + ";";
               });
    if (failed(a, rc)) {
        return false;
    }
    if (columns != "key TEXT 1;value INTEGER 0;") {
        a.fail(Verdict::NotOurs, "its progress table has other columns");
        return false;
    }
    return true;
}

void configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A file from elsewhere must not run code through its schema.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Attempt attemptOpen(const fs::path& file, SqliteStore::Sync sync,
                    SqliteStore::Checkpoints checkpoints) {
    Attempt a;
    if (failed(a, sqlite3_open_v2(file.c_str(), &a.db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                  nullptr))) {
        return a;
    }
    configure(a.db);
    // With no second connection the log needs no shared-memory index, which a browser's file
    // system cannot map: an exclusive lock, chosen before the first read (which may already
    // meet a log), keeps the index in the connection's own memory.
    if (checkpoints == SqliteStore::Checkpoints::Inline &&
        failed(a, query(a.db, "PRAGMA locking_mode=EXCLUSIVE", [](sqlite3_stmt*) {}))) {
        return a;
    }
    // Judge the file before changing a byte of it: one that is not ours is kept as it was.
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        a.fail(Verdict::Unavailable, "the file is read-only");
        return a;
    }
    std::string check;
    if (failed(a, query(a.db, "PRAGMA quick_check(1)",
                        [&](sqlite3_stmt* s) { check = text(s, 0); }))) {
        return a;
    }
    if (check != "ok") {
        a.fail(Verdict::NotOurs, "damaged: " + check);
        return a;
    }
    bool hasTable = false;
    if (!checkSchema(a, hasTable)) {
        return a;
    }
    std::string mode;
    if (failed(a, query(a.db, "PRAGMA journal_mode=WAL",
                        [&](sqlite3_stmt* s) { mode = text(s, 0); }))) {
        return a;
    }
    if (mode != "wal") {
        a.fail(Verdict::Unavailable, "the folder does not support a write-ahead log");
        return a;
    }
    if (!hasTable && failed(a, sqlite3_exec(a.db, kCreateTable, nullptr, nullptr, nullptr))) {
        return a;
    }
    const char* pragma =
        sync == SqliteStore::Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (failed(a, sqlite3_exec(a.db, pragma, nullptr, nullptr, nullptr))) {
        return a;
    }
    if (failed(a, loadValues(a))) {
        return a;
    }
    failed(a, sqlite3_prepare_v3(a.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &a.upsert, nullptr));
    return a;
}

// A "file:" address for SQLite that reads the path as it stands, whatever bytes it holds.
std::string fileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Opens a store this process may read but not write (a read-only file or folder) only to read
// it: the same checks, nothing written. The write-ahead log of a run that was killed is read
// with the database when SQLite can keep its index beside them; otherwise, and always when there
// is no log, the file is read as it stands ("immutable"), which leaves nothing behind in the
// folder.
Attempt attemptReadOnly(const fs::path& file) {
    std::error_code ec;
    const auto logBytes = fs::file_size(fs::path(file.string() + "-wal"), ec);
    const bool hasLog = !ec && logBytes > 0;
    Attempt a;
    for (const bool immutable : {false, true}) {
        if (!immutable && !hasLog) {
            continue;
        }
        a = Attempt{};
        const std::string uri = fileUri(file) + (immutable ? "?immutable=1" : "?mode=ro");
        if (failed(a, sqlite3_open_v2(uri.c_str(), &a.db,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                      nullptr))) {
            continue;
        }
        configure(a.db);
        std::string check;
        bool hasTable = false;
        if (failed(a, query(a.db, "PRAGMA quick_check(1)",
                            [&](sqlite3_stmt* s) { check = text(s, 0); }))) {
            continue;
        }
        if (check != "ok") {
            a.fail(Verdict::NotOurs, "damaged: " + check);
            return a;
        }
        if (!checkSchema(a, hasTable)) {
            return a;
        }
        if (hasTable) {
            failed(a, loadValues(a));
        }
        return a;
    }
    return a;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

fs::path sibling(const fs::path& file, const std::string& suffix) {
    return fs::path(file.string() + suffix);
}

// Moves the file and its write-ahead log aside under a name no earlier move took; the shared
// memory index is only a cache of the log and goes. Returns the new name, or empty on failure.
fs::path moveAside(const fs::path& file, std::string& error) {
    const std::string stamp = utcStamp();
    fs::path target = sibling(file, ".corrupt-" + stamp);
    for (int n = 2; fs::exists(target); ++n) {
        target = sibling(file, ".corrupt-" + stamp + "-" + std::to_string(n));
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    if (fs::exists(sibling(file, "-wal"))) {
        fs::rename(sibling(file, "-wal"), sibling(target, "-wal"), ec);
    }
    fs::remove(sibling(file, "-shm"), ec);
    return target;
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, Sync sync, std::string* error,
                                               Checkpoints checkpoints) {
    Attempt a = attemptOpen(file, sync, checkpoints);
    if (a.verdict == Verdict::NotOurs) {
        std::string moveError;
        const fs::path moved = moveAside(file, moveError);
        if (moved.empty()) {
            a.verdict = Verdict::Unavailable;
            a.reason = "it is not a readable database (" + a.reason +
                       ") and cannot be moved aside: " + moveError;
        } else {
            logWarning("progress store: " + file.string() + " is not a readable database (" +
                       a.reason + "); moved it to " + moved.filename().string() +
                       " and started a fresh store");
            a = attemptOpen(file, sync, checkpoints);
        }
    }
    if (a.verdict == Verdict::Unavailable && fs::is_regular_file(file)) {
        // Nothing the player earned is hidden because the file cannot be written.
        Attempt reading = attemptReadOnly(file);
        if (reading.verdict == Verdict::Usable) {
            logWarning("progress store: cannot write " + file.string() + " (" + a.reason +
                       "); playing with the saved progress, and this run's changes cannot be "
                       "saved");
            a = std::move(reading);
        }
    }
    if (a.verdict != Verdict::Usable) {
        if (error) {
            *error = a.reason;
        }
        return nullptr;
    }
    if (a.clamped > 0) {
        logWarning("progress store: " + std::to_string(a.clamped) +
                   (a.clamped == 1 ? " value lies" : " values lie") + " beyond a 32-bit integer (" +
                   a.firstClamped + (a.clamped == 1 ? "" : ", ...") +
                   "); each reads as the nearest limit, -2147483648 or 2147483647");
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, a.db, a.upsert, checkpoints));
    store->cache_ = std::move(a.values);
    return store;
}

SqliteStore::SqliteStore(fs::path file, sqlite3* db, sqlite3_stmt* upsert, Checkpoints checkpoints)
    : file_(std::move(file)), db_(db), upsert_(upsert) {
    if (!upsert_) {
        return; // read-only: nothing to fold back
    }
    if (checkpoints == Checkpoints::Worker) {
        checkpointer_ = std::make_unique<Checkpointer>(file_);
    }
    // Our hook replaces SQLite's automatic checkpoint, which would flush on this thread.
    sqlite3_wal_hook(db_, &SqliteStore::onWalCommit, this);
}

SqliteStore::~SqliteStore() {
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    // The last connection to close folds the log back and removes it.
    sqlite3_close_v2(db_);
}

int SqliteStore::onWalCommit(void* self, sqlite3* db, const char*, int walPages) {
    if (walPages < kCheckpointPages) {
        return SQLITE_OK;
    }
    auto& store = *static_cast<SqliteStore*>(self);
    if (store.checkpointer_) {
        store.checkpointer_->request(walPages >= kUrgentCheckpointPages);
    } else if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                         nullptr) == SQLITE_OK) {
        // A failed fold only leaves the log longer; the next commit tries again.
        ++store.inlineCheckpoints_;
    }
    return SQLITE_OK;
}

int SqliteStore::checkpoints() const {
    return checkpointer_ ? checkpointer_->completed() : inlineCheckpoints_;
}

std::optional<int> SqliteStore::getInt(std::string_view key) const {
    return cache_.getInt(key);
}

void SqliteStore::setInt(std::string_view key, int value) {
    cache_.setInt(key, value);
    if (!upsert_) {
        return; // read-only; opening said so
    }
    // Bound, never spliced: a key is data whatever characters it holds.
    sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc == SQLITE_DONE) {
        failing_ = false;
        if (committed_) {
            committed_();
        }
        return;
    }
    if (!failing_) {
        logWarning("progress store: cannot save \"" + shownKey(key) + "\" (" + sqlite3_errmsg(db_) +
                   "); unsaved values last only this run");
    }
    failing_ = true;
}

std::unique_ptr<KeyValueStore> openProgressStore(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    std::string reason;
    std::unique_ptr<SqliteStore> store;
    // A page has no threads, and its files last only once copied out after each commit.
    const bool copiedOut = persistent_folder::copiedOut();
    if (ec || !fs::is_directory(dataDir)) {
        reason = "cannot create the data folder " + dataDir.string() +
                 (ec ? ": " + ec.message() : std::string());
    } else if (!(store = SqliteStore::open(dataDir / kStoreFile, SqliteStore::Sync::Normal, &reason,
                                           copiedOut ? SqliteStore::Checkpoints::Inline
                                                     : SqliteStore::Checkpoints::Worker))) {
        reason = "cannot open " + (dataDir / kStoreFile).string() + ": " + reason;
    }
    if (store) {
        if (copiedOut) {
            store->setCommitted(persistent_folder::copyOut);
            persistent_folder::copyOut(); // a new store, or one moved aside, is a change too
        }
        return store;
    }
    logWarning("progress store: " + reason + "; progress is kept in memory for this run");
    return std::make_unique<MemoryStore>();
}

std::vector<fs::path> progressStoreFiles(const fs::path& dataDir) {
    const fs::path store = dataDir / kStoreFile;
    return {store, fs::path(store) += "-wal", fs::path(store) += "-shm",
            fs::path(store) += "-journal"};
}

} // namespace eng
