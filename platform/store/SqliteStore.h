#pragma once

#include "platform/KeyValueStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Checkpointer;

// The settings store on disk: one SQLite database, `progress.db` in the data folder.
//
// Reads come from a copy of every value loaded at open. Each write is its own transaction in WAL
// mode and is in the operating system's hands when setInt returns, so killing the process
// afterwards loses nothing; with synchronous=NORMAL no commit waits for the disk, and a power
// cut may lose the last moments but never leaves a torn database. Folding the WAL back into the
// database (the step that does flush) runs on a worker thread, never in setInt.
class SqliteStore final : public KeyValueStore {
public:
    enum class Sync {
        Normal, // no flush per commit; the game's choice
        Full,   // a flush per commit; kept to measure against
    };
    // Where the log is folded back: on a worker thread with a connection of its own (the
    // desktop), or, where there are no threads (a browser page, whose files live in memory and
    // fold in microseconds), on the writing thread with the store holding the only connection.
    enum class Checkpoints { Worker, Inline };

    // Opens or creates the database at `file`. A file that is not a readable database of this
    // store (garbage, truncated, someone else's tables) is moved aside to
    // "<file>.corrupt-<UTC time>" with one log line, and a fresh database takes its place.
    // A store that can be read but not written (a read-only file or folder) is read, with one
    // log line: its values play, and writes last only this run. A stored value beyond 32 bits
    // (another program's write) reads as the nearest 32-bit limit, with one log line for all of
    // them. Returns null, with the reason in `error`, when no database can be opened there at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file,
                                             Sync sync = Sync::Normal, std::string* error = nullptr,
                                             Checkpoints checkpoints = Checkpoints::Worker);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    using KeyValueStore::getInt;
    std::optional<int> getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    std::vector<std::pair<std::string, int>> all() const override { return cache_.all(); }

    const std::filesystem::path& file() const { return file_; }
    bool readOnly() const { return upsert_ == nullptr; }
    // Checkpoints the worker (or the writing thread) has completed (tests and benchmarks watch
    // it).
    int checkpoints() const;
    // Called on the writing thread after each write the database has committed, never after
    // one that failed: a browser page copies its files to lasting storage from here.
    void setCommitted(std::function<void()> committed) { committed_ = std::move(committed); }

private:
    SqliteStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* upsert,
                Checkpoints checkpoints);
    static int onWalCommit(void* self, sqlite3* db, const char* dbName, int walPages);

    std::filesystem::path file_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    MemoryStore cache_;
    std::unique_ptr<Checkpointer> checkpointer_; // null when checkpointing inline
    int inlineCheckpoints_ = 0;
    std::function<void()> committed_;
    bool failing_ = false; // the last write failed; logged once until a write succeeds again
};

// The game's progress store: SqliteStore on `dataDir`/progress.db, or, when the folder cannot be
// created or no database can be opened there, a MemoryStore for this run (with one log line).
std::unique_ptr<KeyValueStore> openProgressStore(const std::filesystem::path& dataDir);
// The files of the progress store in `dataDir`: the database, then the write-ahead log, its
// index and the rollback journal that SQLite keeps beside it.
std::vector<std::filesystem::path> progressStoreFiles(const std::filesystem::path& dataDir);

} // namespace eng
