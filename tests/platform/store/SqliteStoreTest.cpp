/*
 * Runs the progress store against real files in a scratch folder: reopening, odd keys, unreadable
 * files, missing rights, a full disk, kills and simulated power cuts. The usual path is to prepare
 * or damage progress.db, open a store, write, let the store close by leaving its scope, then
 * reopen and compare the values, the files in the folder and the captured log lines. The log is
 * shared by the process, so tests that count lines clear it just before the step they judge. Where
 * a process must die or be limited, the work runs in a forked child that answers through a pipe or
 * its exit code.
 */
#include "platform/store/SqliteStore.h"
#include "platform/Log.h"
#include "tests/platform/store/PowerCutVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using eng::SqliteStore;

namespace {

// Gives each test an empty folder and the path of a store in it. The process id and the test name
// are part of the folder's name, so test processes running side by side do not share files.
class SqliteStoreTest : public ::testing::Test {
protected:
    SqliteStoreTest() {
        // This setting outlasts the test object, so the destructor turns it on again.
        eng::Log::setEcho(false);
        eng::Log::clearLines();
        dir = fs::temp_directory_path() /
              ("kolvaran-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that ended without running the destructor may have left a folder of this name,
        // and old files in it would change what the tests count.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "progress.db";
    }
    // Runs after the test body, whose local stores are closed by then, so no store has its files
    // removed while it is open.
    ~SqliteStoreTest() override {
        fs::remove_all(dir);
        eng::Log::setEcho(true);
    }

    std::vector<std::string> logLines(const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& line : eng::Log::lines()) {
            if (line.find(part) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Lists the databases that were renamed out of the way. A name that also ends in "-wal" is
    // skipped, so a database and its log count as one. The order is whatever the directory gives,
    // so callers with several results must sort.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("progress.db.corrupt-") &&
                !entry.path().string().ends_with("-wal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    // A missing file and an empty one both give an empty string, so an equal result alone does not
    // prove that a file exists.
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the caller goes on. Earlier content is replaced.
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopen) {
    {
        // The inner scope closes this store before the second one opens, so the values checked
        // below come from the file and not from this object's memory.
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->getInt("CashPref").has_value()) << "an absent key reads as nothing";
        EXPECT_EQ(store->getInt("CashPref", 0), 0);
        store->setInt("CashPref", 200);
        store->setInt("InitialState", 1);
        store->setInt("CashPref", 170); // read-modify-write overwrites
        store->setInt("LevelOpen", -5);
        store->setInt("Big", 2147483647);
        EXPECT_EQ(store->getInt("CashPref"), 170) << "reads see writes at once";
    }
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    // Compared as a vector, so all() must also return its entries in key order, not the order in
    // which they were written.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Big", 2147483647}, {"CashPref", 170}, {"InitialState", 1}, {"LevelOpen", -5}};
    EXPECT_EQ(store->all(), expected);
    EXPECT_TRUE(movedAside().empty());
    // front() is evaluated only when the check fails, that is, when there is at least one line; it
    // is not called on an empty log.
    EXPECT_TRUE(eng::Log::lines().empty()) << eng::Log::lines().front();
}

TEST_F(SqliteStoreTest, HostileKeysRoundTripAsData) {
    // SQL text, a parameter name, printf directives, multi-byte characters, an empty key, a NUL
    // and a very long key. The NUL key is built with an explicit length of 3, since a plain
    // literal would end at "a".
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE progress; --",
        "x'); DELETE FROM progress; --",
        "?1",
        "%s%n",
        "关卡7",
        "robot 🤖 ÆØÅ",
        "",
        std::string("a\0b", 3),
        std::string(10000, 'k'),
    };
    {
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Each key gets its own number, so two keys that were folded into one would show as a
            // wrong value as well as a smaller count.
            store->setInt(keys[i], static_cast<int>(i) + 1);
        }
    }
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->all().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1) << "key #" << i;
    }
    EXPECT_FALSE(store->getInt("a").has_value()) << "a key with a NUL is not cut short";
    EXPECT_TRUE(eng::Log::lines().empty());
}

// What another run, another program or a damaged disk may leave under the store's name.
struct Unreadable {
    const char* name;
    // Writes the bad file at the given path. The test calls it with the folder just emptied, so it
    // need not deal with an existing file.
    void (*make)(const fs::path& file);
};

// Makes a real store of 3000 keys of 52 to 55 bytes, over 150 KB, and cuts off about half. The
// beginning with its valid header stays, but pages it refers to are gone.
void makeTruncated(const fs::path& file) {
    {
        // The store has to be closed before the cut: until then part of the data may be in the
        // write-ahead log rather than in the file being resized.
        auto store = SqliteStore::open(file);
        for (int i = 0; i < 3000; ++i) {
            store->setInt("key number " + std::to_string(i) + std::string(40, '.'), i);
        }
    }
    // SQLite files consist of whole pages of 512 bytes or more, so half the size is a multiple of
    // 256, and the extra 100 bytes put the cut inside a page instead of on its edge.
    fs::resize_file(file, fs::file_size(file) / 2 + 100);
}

// The first four are broken or no database at all; the last three are sound SQLite files whose
// schema is not the store's. The test expects the same treatment for all of them, so opening has
// to check the schema and not only whether SQLite can read the file.
const Unreadable kUnreadable[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         // The same bytes on every run: 0, 138, 25 and so on. They do not begin with SQLite's
         // signature.
         std::string bytes;
         for (int i = 0; i < 5000; ++i) {
             bytes += static_cast<char>((i * 7919) % 251);
         }
         std::ofstream(f, std::ios::binary) << bytes;
     }},
    {"a text file", [](const fs::path& f) { std::ofstream(f) << "CashPref=999\n"; }},
    {"header only",
     [](const fs::path& f) {
         // The length of 16 keeps the NUL that ends the signature. With 84 more bytes this is
         // exactly the 100-byte SQLite header, right in its signature and nonsense in every field
         // after it.
         std::ofstream(f, std::ios::binary)
             << std::string("SQLite format 3\0", 16) << std::string(84, '\xff');
     }},
    {"truncated", makeTruncated},
    {"someone else's tables",
     [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"progress table of other columns",
     [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         // The table name matches but the columns do not, so looking for the name alone would
         // accept this file.
         sqlite3_exec(db, "CREATE TABLE progress(k TEXT, v REAL)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"a trigger beside the table",
     [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         // The trigger empties the table after each insert, so a write would succeed and its value
         // be gone. A check of the table's columns alone would not notice.
         sqlite3_exec(db,
                      "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                      "NULL) STRICT, WITHOUT ROWID; CREATE TRIGGER t AFTER INSERT ON progress "
                      "BEGIN DELETE FROM progress; END",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST_F(SqliteStoreTest, UnreadableFileIsMovedAsideKeptAndLoggedOnce) {
    for (const Unreadable& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so the folder is emptied for each; otherwise files
        // moved aside in earlier cases would be counted again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        const std::string original = bytesOf(file);
        // Cleared after the bad file is made, because making one may itself open a store. Only
        // lines from the open under test are counted.
        eng::Log::clearLines();

        {
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store) << "the game goes on with a fresh store";
            EXPECT_TRUE(store->all().empty());
            store->setInt("CashPref", 200);
        }
        const auto moved = movedAside();
        ASSERT_EQ(moved.size(), 1u);
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole binary files.
        EXPECT_TRUE(bytesOf(moved[0]) == original) << "the unreadable file is kept as it was";
        const auto lines = logLines("not a readable database");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(moved[0].filename().string()), std::string::npos) << lines[0];
        EXPECT_EQ(eng::Log::lines().size(), 1u) << "one line, nothing more";

        // The second open must accept the file that the first one created: the value is there and
        // the count of moved files stays at one.
        auto reopened = SqliteStore::open(file);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->getInt("CashPref"), 200) << "the fresh store persists";
        EXPECT_EQ(movedAside().size(), 1u);
    }
}

TEST_F(SqliteStoreTest, SecondUnreadableFileInTheSameSecondDoesNotReplaceTheFirst) {
    writeBytes(file, "first broken file");
    // The returned store is destroyed at once. It leaves a fresh database under the name, which
    // the next line overwrites with the second broken content.
    SqliteStore::open(file);
    writeBytes(file, "second broken file");
    SqliteStore::open(file);
    // Both opens usually fall within one second, so a name made from the time alone would be the
    // same twice and the second move would replace the first file.
    ASSERT_EQ(movedAside().size(), 2u);
    std::vector<std::string> contents;
    for (const auto& p : movedAside()) {
        contents.push_back(bytesOf(p));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqliteStoreTest, UnusableDataFolderFallsBackToMemoryWithOneLine) {
    // A regular file where a parent folder would have to be, so creating the data folder below it
    // fails even for root.
    writeBytes(dir / "a-file", "x");
    // Here the data folder itself is fine, but a directory has the name of the database.
    fs::create_directories(dir / "folder-in-the-way" / "progress.db");
    const struct {
        const char* name;
        fs::path dataDir;
    } cases[] = {
        {"folder cannot be created", dir / "a-file" / "kolvaran"},
        {"store name taken by a folder", dir / "folder-in-the-way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::clearLines();
        auto store = eng::openProgressStore(c.dataDir);
        ASSERT_TRUE(store);
        // Both kinds of store answer getInt and setInt alike, so the type is checked to prove that
        // the fallback was taken.
        EXPECT_TRUE(dynamic_cast<eng::MemoryStore*>(store.get()));
        store->setInt("CashPref", 200);
        EXPECT_EQ(store->getInt("CashPref"), 200) << "the game still runs";
        ASSERT_EQ(eng::Log::lines().size(), 1u);
        EXPECT_NE(eng::Log::lines()[0].find("kept in memory"), std::string::npos);
    }
    // The folder in the way is not treated as an unreadable database: it keeps its name.
    EXPECT_TRUE(fs::is_directory(dir / "folder-in-the-way" / "progress.db"));
}

// Takes away the right to write, as for a player whose store or folder is read-only. Root, whom
// no file mode stops, takes the rights of the "nobody" user meanwhile.
class WithoutWriting {
public:
    // The order matters when run as root: owner and modes are changed first and the rights dropped
    // last, since the other user may not change files that belong to root. Only entries that exist
    // now become read-only.
    WithoutWriting(const fs::path& dir, bool folderToo) : dir_(dir), root_(::geteuid() == 0) {
        if (root_) {
            // Makes the substitute user the owner of the folder, so that it can still create files
            // there when only the files are meant to be read-only. The group is left as it is.
            EXPECT_EQ(::chown(dir.c_str(), kNobody, static_cast<gid_t>(-1)), 0);
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::permissions(entry.path(), fs::perms(0444));
        }
        if (folderToo) {
            fs::permissions(dir, fs::perms(0555));
        }
        if (root_) {
            // Only the effective id changes. The real id stays root, which is what lets the
            // destructor switch back.
            EXPECT_EQ(::seteuid(kNobody), 0);
        }
    }
    // Takes the steps back in reverse: root's rights first, as the modes cannot be restored
    // without them, then the folder, then its files.
    ~WithoutWriting() {
        if (root_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        fs::permissions(dir_, fs::perms(0755));
        for (const auto& entry : fs::directory_iterator(dir_)) {
            fs::permissions(entry.path(), fs::perms(0644));
        }
    }

private:
    static constexpr uid_t kNobody = 65534;
    fs::path dir_;
    bool root_;
};

TEST_F(SqliteStoreTest, ReadOnlyStoreIsPlayedFromWithWritesKeptInMemory) {
    const struct {
        const char* name;
        bool folderToo;
        bool killedRunLeftALog;
    } cases[] = {
        {"read-only file", false, false},
        {"read-only folder", true, false},
        {"read-only file and folder after a killed run", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary store closes at the end of this statement, so the value is in the database
        // file before the child is forked or the rights are taken away.
        SqliteStore::open(file)->setInt("CashPref", 350);
        if (c.killedRunLeftALog) {
            // The child leaves through _exit, which runs no destructors, so its store is not
            // closed and its log is not folded into the database.
            if (const pid_t pid = ::fork(); pid == 0) {
                auto killed = SqliteStore::open(file);
                killed->setInt("LevelOpen", 7);
                ::_exit(0); // the write-ahead log stays, with the write in it
            } else {
                ::waitpid(pid, nullptr, 0);
            }
            ASSERT_TRUE(fs::exists(dir / "progress.db-wal"));
        }
        // Taken after the child has ended, so a log it left belongs to the expected content of the
        // folder.
        std::vector<fs::path> before;
        for (const auto& entry : fs::directory_iterator(dir)) {
            before.push_back(entry.path());
        }
        {
            // Declared before the store and so destroyed after it: the store is also closed
            // without the right to write, and the rights return only then.
            WithoutWriting readOnly(dir, c.folderToo);
            eng::Log::clearLines();
            auto store = SqliteStore::open(file);
            ASSERT_TRUE(store);
            EXPECT_TRUE(store->readOnly());
            EXPECT_EQ(store->getInt("CashPref"), 350) << "the saved progress plays";
            // In the third case the 7 is only in the log of the killed run, so a store that read
            // the database file alone would give 0.
            EXPECT_EQ(store->getInt("LevelOpen", 0), c.killedRunLeftALog ? 7 : 0);
            store->setInt("CashPref", 370);
            store->setInt("Gun4", 1);
            EXPECT_EQ(store->getInt("CashPref"), 370) << "writes are kept for the run";
            EXPECT_EQ(store->getInt("Gun4"), 1);
            ASSERT_EQ(eng::Log::lines().size(), 1u);
            EXPECT_NE(eng::Log::lines()[0].find("this run's changes cannot be saved"),
                      std::string::npos)
                << eng::Log::lines()[0];
        }
        std::vector<fs::path> after;
        for (const auto& entry : fs::directory_iterator(dir)) {
            after.push_back(entry.path());
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "nothing moved aside, nothing left behind";
        auto writable = SqliteStore::open(file);
        EXPECT_FALSE(writable->readOnly());
        // 350 and not 370: the value set during the read-only run ended with that run.
        EXPECT_EQ(writable->getInt("CashPref"), 350) << "the file was not touched";
    }
}

// The table holds 64-bit integers, so another program (or an older build) can leave any of them:
// each reads as the nearest 32-bit limit, never as its low 32 bits.
TEST_F(SqliteStoreTest, ValuesBeyondThirtyTwoBitsReadAsTheNearestLimit) {
    const struct {
        const char* key;
        std::int64_t stored;
        int read;
    } cases[] = {
        {"CashPref", -2147483649LL, INT_MIN}, // its low 32 bits are 2147483647
        {"Gun4", 4294967297LL, INT_MAX},      // its low 32 bits are 1: "bought"
        {"Gun5", 4294967296LL, INT_MAX},      // and 0 here
        {"LevelOpen", 2147483648LL, INT_MAX},     {"MissionOpen", -4294967295LL, INT_MIN},
        {"Player2Buy", INT64_MAX, INT_MAX},       {"Player3Buy", INT64_MIN, INT_MIN},
        {"TankSelected", 2147483647LL, INT_MAX}, // the limits themselves are kept as they are
        {"InitialState", -2147483648LL, INT_MIN},
    };
    // Lets the store create the table itself, so the rows added below through plain SQLite land in
    // a schema it accepts.
    SqliteStore::open(file)->setInt("Player1Buy", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const auto& c : cases) {
        sqlite3_stmt* insert = nullptr;
        // Plain SQL is needed because setInt takes an int and could not store these values.
        sqlite3_prepare_v2(db, "INSERT INTO progress(key, value) VALUES(?1, ?2)", -1, &insert,
                           nullptr);
        sqlite3_bind_text(insert, 1, c.key, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, c.stored);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << c.key;
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);

    // The read-only pass comes second and again expects seven odd values, so the writable open
    // before it must not have rewritten them in the file.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        eng::Log::clearLines();
        // Declared outside the condition so that it lasts for the whole pass, and before the store
        // so that the store closes first.
        std::optional<WithoutWriting> withoutWriting;
        if (readOnly) {
            withoutWriting.emplace(dir, false);
        }
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->readOnly(), readOnly);
        for (const auto& c : cases) {
            EXPECT_EQ(store->getInt(c.key), c.read) << c.key << " " << c.stored;
        }
        EXPECT_EQ(store->getInt("Player1Buy"), 1);
        const auto lines = logLines("beyond a 32-bit integer");
        ASSERT_EQ(lines.size(), 1u) << "one line for all of them";
        // Nine rows are inserted above; the last two are the limits themselves and fit, as does
        // Player1Buy, which leaves seven.
        EXPECT_NE(lines[0].find("7 values lie beyond a 32-bit integer"), std::string::npos)
            << lines[0];
        EXPECT_TRUE(movedAside().empty()) << "the store is ours, only its values are odd";
    }
}

TEST_F(SqliteStoreTest, ProgressStoreLivesInTheDataFolder) {
    {
        // Neither "new" nor "data" exists yet, so the folder has to be created with its parents.
        auto store = eng::openProgressStore(dir / "new" / "data");
        EXPECT_TRUE(dynamic_cast<SqliteStore*>(store.get()));
        store->setInt("LevelOpen", 4);
    }
    EXPECT_TRUE(fs::exists(dir / "new" / "data" / "progress.db"));
    EXPECT_EQ(eng::openProgressStore(dir / "new" / "data")->getInt("LevelOpen"), 4);
}

TEST_F(SqliteStoreTest, WriteAheadLogStaysBoundedWhileWriting) {
    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    // Bursts with pauses, as a game writes; without the worker's checkpoints the log would take
    // one page per write, about 24 MB here.
    for (int burst = 0; burst < 6; ++burst) {
        for (int i = 0; i < 1000; ++i) {
            store->setInt("CashPref", burst * 1000 + i);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    EXPECT_GT(store->checkpoints(), 1);
    // 8 MiB, about a third of what the log would reach without checkpoints. It is measured while
    // the store is open, because closing removes the log.
    EXPECT_LT(fs::file_size(fs::path(file.string() + "-wal")), 8u << 20);
    store.reset();
    // The last write is burst 5 with i = 999, so 5 * 1000 + 999.
    EXPECT_EQ(SqliteStore::open(file)->getInt("CashPref"), 5999);
}

// Linux lists one entry in this folder for each thread of the process, the main one included.
std::size_t threadCount() {
    const auto tasks = fs::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(fs::begin(tasks), fs::end(tasks)));
}

// Where there are no threads (a browser page) the store folds its log on the writing thread,
// and keeps the log's index in its own memory.
TEST_F(SqliteStoreTest, InlineCheckpointsKeepTheLogBoundedWithoutAThread) {
    SqliteStore::open(file)->setInt("LevelOpen", 3); // a store the desktop wrote before
    // Counted when the temporary store above is gone and before the next one opens, so the
    // comparison shows whether the inline store starts a thread.
    const std::size_t threads = threadCount();
    auto store = SqliteStore::open(file, SqliteStore::Sync::Normal, nullptr,
                                   SqliteStore::Checkpoints::Inline);
    ASSERT_TRUE(store);
    EXPECT_EQ(threadCount(), threads);
    EXPECT_EQ(store->getInt("LevelOpen"), 3);
    for (int i = 0; i < 6000; ++i) {
        store->setInt("CashPref", i);
    }
    EXPECT_GT(store->checkpoints(), 1);
    // This loop has no pauses, unlike the test with the worker, so the log must be folded between
    // writes to stay below 2 MiB. This and the check for the index file come before the store
    // closes.
    EXPECT_LT(fs::file_size(fs::path(file.string() + "-wal")), 2u << 20);
    EXPECT_FALSE(fs::exists(fs::path(file.string() + "-shm")));
    store.reset();
    EXPECT_EQ(SqliteStore::open(file)->getInt("CashPref"), 5999);
}

// A page copies its files to lasting storage when a write has committed: the hook must come
// after the commit, once for each, and never for a write that was not saved.
TEST_F(SqliteStoreTest, CommittedIsCalledAfterEachCommittedWriteAlone) {
    for (const auto checkpoints :
         {SqliteStore::Checkpoints::Worker, SqliteStore::Checkpoints::Inline}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto store = SqliteStore::open(file, SqliteStore::Sync::Normal, nullptr, checkpoints);
        ASSERT_TRUE(store);
        std::vector<std::optional<int>> seen; // the stored value as another reader finds it
        // In worker mode the hook reads through a connection of its own, which sees committed data
        // only, so finding the new value proves that the commit came first. In inline mode the
        // log's index is in the store's own memory, so no second reader is tried: an empty value
        // is recorded and only the number of calls counts.
        store->setCommitted([&] {
            std::optional<int> value;
            if (checkpoints == SqliteStore::Checkpoints::Worker) {
                sqlite3* db = nullptr;
                sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = 'CashPref'", -1,
                                   &stmt, nullptr);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    value = sqlite3_column_int(stmt, 0);
                }
                sqlite3_finalize(stmt);
                sqlite3_close(db);
            }
            seen.push_back(value);
        });
        store->setInt("CashPref", 10);
        store->setInt("CashPref", 20);
        store->setInt("Gun2", 1);
        if (checkpoints == SqliteStore::Checkpoints::Worker) {
            // The third call comes from writing Gun2, when CashPref still reads 20.
            EXPECT_EQ(seen, (std::vector<std::optional<int>>{10, 20, 20}));
        } else {
            EXPECT_EQ(seen.size(), 3u);
        }
    }
    {
        // Uses the store left by the last round of the loop, which was closed when that round
        // ended.
        WithoutWriting readOnly(dir, false);
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store && store->readOnly());
        int calls = 0;
        store->setCommitted([&] { ++calls; });
        store->setInt("CashPref", 30);
        EXPECT_EQ(calls, 0) << "a write kept only in memory is not a commit";
    }
}

// The child opens the store and writes; the parent kills it with SIGKILL, so nothing is closed
// or flushed by the child. Every write the child saw return must be in the store.
class KilledWriter {
public:
    // `work` runs in the child alone, with the writing end of the pipe, and is expected to run
    // until it is killed. If it returns, the child exits with 0 and kill() reports that as a
    // failure. When no pipe can be made, no child is started and pid_ stays -1.
    template <class Work> explicit KilledWriter(Work work) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            work(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has closed its own copy of the writing end, so once the child is dead the
        // pipe ends. With that copy open, a read after the last report would wait forever.
        reports_ = fds[0];
    }
    // Ends the child also when a failed assertion leaves the test early, so that no writer goes on
    // running.
    ~KilledWriter() {
        if (pid_ > 0) {
            kill();
        }
        ::close(reports_);
    }
    // Waits for one report from the child.
    bool readReport(int& value) const {
        // A pipe passes so short a write as a whole, so reports do not arrive in parts. Those sent
        // before the kill can still be read after it; then read gives 0 and the result is false.
        return ::read(reports_, &value, sizeof value) == sizeof value;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A child that stopped earlier, by a crash or by the exit in report(), has not been killed
        // in the middle of its work, so the test would prove nothing.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (status " << status << ")";
        // The child has been reaped and its id may be given to another process, so the destructor
        // must not signal it again.
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1;
};

// Called in the child. A report that cannot be sent whole ends the child with code 3, which the
// parent's kill() then shows as a child that ended by itself.
void report(int fd, int value) {
    if (::write(fd, &value, sizeof value) != sizeof value) {
        ::_exit(3);
    }
}

TEST_F(SqliteStoreTest, WritesBeforeAKillAreKept) {
    constexpr int kWrites = 300;
    KilledWriter child([&](int fd) {
        auto store = SqliteStore::open(file);
        for (int i = 0; i < kWrites; ++i) {
            store->setInt("key" + std::to_string(i), i * 3);
        }
        // Sent once all the writes have returned. The pause after it keeps the store open: leaving
        // the function would close it and fold the log, and the kill would find nothing at risk.
        report(fd, kWrites);
        ::pause();
    });
    int written = 0;
    // Blocks until the report comes, so the kill cannot fall before the last write.
    ASSERT_TRUE(child.readReport(written));
    child.kill();

    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->all().size(), static_cast<std::size_t>(kWrites));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store->getInt("key" + std::to_string(i)), i * 3);
    }
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(SqliteStoreTest, KillsAtRandomMomentsNeverLoseAReturnedWriteNorBreakTheStore) {
    // A fixed seed repeats the same delays on every run, although what the child is doing at that
    // moment still depends on the scheduler.
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int stored = 0; // the counter as the last reopen found it
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int delay = delayUs(random);
        // Stays -1 when the child is killed before its first report.
        int lastReturned = -1;
        {
            KilledWriter child([&](int fd) {
                auto store = SqliteStore::open(file);
                // Goes on from the value in the store, so the counter grows across the rounds. The
                // loop has no end; only the kill stops it.
                for (int v = store->getInt("Counter", 0) + 1;; ++v) {
                    store->setInt("Counter", v);
                    store->setInt("Key" + std::to_string(v % 97), v); // more than one page
                    // The report comes after both writes have returned, and the bounds checked
                    // below rest on this order.
                    report(fd, v);
                }
            });
            // Killed anywhere: while opening, recovering the log, writing or checkpointing.
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            child.kill();
            // Read after the kill, when no more reports can come: the loop empties the pipe and
            // keeps the last one.
            for (int v = 0; child.readReport(v);) {
                lastReturned = v;
            }
        }
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store) << "the store always opens";
        ASSERT_TRUE(movedAside().empty()) << "the store was never found unreadable";
        const int counter = store->getInt("Counter", 0);
        if (lastReturned >= 0) {
            EXPECT_GE(counter, lastReturned) << "a write that had returned was lost";
            // After reporting v the child may have stored Counter v + 1 and died before the next
            // report. With 41 as the last report, Counter is 41 or 42, and Key41 is still 41,
            // because the following write goes to another key.
            EXPECT_LE(counter, lastReturned + 1);
            EXPECT_EQ(store->getInt("Key" + std::to_string(lastReturned % 97)), lastReturned);
        } else {
            // Without a report the child may or may not have stored one more value, but the
            // counter must not fall below what the last round found.
            EXPECT_GE(counter, stored);
        }
        stored = counter;
    }
    EXPECT_GT(stored, 0) << "the children wrote something";
}

TEST_F(SqliteStoreTest, FullDiskIsLoggedOnceAndTheGameKeepsItsValues) {
    // A child, because the file size limit and its signal apply to the whole process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // By default this signal ends the process. Ignored, it leaves the write to fail with an
        // error, which the store then has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        auto store = SqliteStore::open(file);
        store->setInt("CashPref", 200);
        store.reset(); // closing folds the write-ahead log back into the database and removes it
        store = SqliteStore::open(file);
        // Only the soft limit becomes 0. It applies to this child and ends with it, so the parent
        // can open the store normally afterwards.
        const rlimit limit{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit); // no file may grow: the log cannot be written
        eng::Log::clearLines();
        int committed = 0;
        store->setCommitted([&] { ++committed; });
        // In UTF-8 the two characters take three bytes each, and with the line break that makes
        // seven bytes, hence the seven question marks expected in the log line.
        const std::string hostile = "关卡\n" + std::string(100, 'x');
        store->setInt(hostile, 7);
        if (store->getInt(hostile) != 7) {
            ::_exit(10);
        }
        // Fifty more failed writes, each of which must be readable at once while the log stays at
        // one line.
        for (int i = 0; i < 50; ++i) {
            store->setInt("Key" + std::to_string(i), i);
            if (store->getInt("Key" + std::to_string(i)) != i) {
                ::_exit(10);
            }
        }
        if (committed != 0) {
            ::_exit(13);
        }
        // The child answers by exit codes, since a failed expectation here would be recorded only
        // in its own copy of the test's state.
        const auto lines = eng::Log::lines();
        if (lines.size() != 1 || lines[0].find("cannot save \"???????xxx") == std::string::npos) {
            ::_exit(11);
        }
        // One short line of plain text, whatever the key held.
        if (lines[0].find('\n') != std::string::npos ||
            lines[0].find("x...\"") == std::string::npos) {
            ::_exit(12);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // False when a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: a value was lost in memory; 11: not one log line; 12: the key broke the line; 13: "
           "a failed write was announced as committed";

    auto store = SqliteStore::open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("CashPref"), 200);
    EXPECT_TRUE(movedAside().empty()) << "a full disk does not damage the store";
}

// Long keys, so that the store spans many pages and a write lost or torn in one of them shows.
std::string powerKey(int v) {
    // 97 different keys of over 200 bytes, together about 20 KB. Values 97 apart share a key: 1
    // and 98 both go to "Key1" with its dots.
    return "Key" + std::to_string(v % 97) + std::string(200, '.');
}

// True when `store` holds what the power-cut test's writer had written after some number of its
// transactions: "Counter" = c, then powerKey(c) = c, for c = 1, 2, ...
::testing::AssertionResult isStateAfterSomeWrites(const eng::KeyValueStore& store) {
    const int c = store.getInt("Counter", 0);
    std::map<std::string, int> expected;
    for (int i = 1; i <= c; ++i) {
        // Later values replace earlier ones under the same key. For c = 100, "Key1" to "Key3" hold
        // 98 to 100, and "Key4" still holds 4.
        expected[powerKey(i)] = i;
    }
    if (c > 0) {
        expected["Counter"] = c;
    }
    std::map<std::string, int> halfway = expected; // "Counter" written, its key not yet
    const std::string last = powerKey(c);
    // Before write c its key held the value of 97 writes earlier: for c = 100, "Key3" held 3. Up
    // to c = 97 each key is used for the first time, so it is absent instead.
    if (c > 97) {
        halfway[last] = c - 97;
    } else {
        halfway.erase(last);
    }
    const auto all = store.all();
    const std::map<std::string, int> found(all.begin(), all.end());
    // Whole maps are compared, so a missing, extra or outdated key fails. With c = 0 both maps are
    // empty, and an empty store passes as the state before the first write.
    if (found == expected || found == halfway) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "Counter " << c << " with keys that do not match it";
}

TEST_F(SqliteStoreTest, PowerCutsLoseOnlyTheLastMomentsAndNeverTheStore) {
    std::mt19937 random(20261223);
    struct Cut {
        fs::path dir;
        int written; // the counter's value when the power went
    };
    std::vector<Cut> cuts;
    {
        // Created before the store, which has to open its files through it, and destroyed after
        // it. The checks below run when it is gone, on the usual file system.
        PowerCutVfs disk;
        auto store = SqliteStore::open(file);
        ASSERT_TRUE(store);
        std::uniform_int_distribution<int> burst(1, 150);
        int v = 0;
        for (int n = 0; n < 40; ++n) {
            for (int k = burst(random); k > 0; --k) {
                ++v;
                // Counter first, then its key, each committed on its own. isStateAfterSomeWrites()
                // allows a state between the two only in this order.
                store->setInt("Counter", v);
                store->setInt(powerKey(v), v);
            }
            // True for n = 2, 5, up to 38, so 13 of the 40 bursts are followed by a pause, and the
            // other cuts come with many writes still unsynced.
            if (n % 3 == 2) {
                // A pause in writing: the worker checkpoints, the one moment anything is synced.
                std::this_thread::sleep_for(std::chrono::milliseconds(80));
            }
            for (int outcome = 0; outcome < 3; ++outcome) { // the same moment, other luck
                const fs::path to =
                    dir / "cuts" / (std::to_string(n) + "-" + std::to_string(outcome));
                // Writes a copy of the folder as it would be after the cut, while the store goes
                // on, so one run gives 120 cuts at growing values of the counter.
                disk.cutPower(dir, to, random);
                cuts.push_back({to, v});
            }
        }
        store.reset();
    }
    int lost = 0;
    int kept = 0;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.dir.string());
        // Opening the copy makes the store recover from whatever part of the database and its log
        // came through.
        auto store = SqliteStore::open(cut.dir / "progress.db");
        ASSERT_TRUE(store) << "the store always opens";
        for (const auto& entry : fs::directory_iterator(cut.dir)) {
            ASSERT_FALSE(entry.path().filename().string().starts_with("progress.db.corrupt-"))
                << "never torn or unreadable";
        }
        EXPECT_TRUE(isStateAfterSomeWrites(*store));
        const int counter = store->getInt("Counter", 0);
        EXPECT_LE(counter, cut.written);
        // Adds 1 when the comparison holds. The two sums guard the test itself: cuts that lost
        // nothing, or lost everything, would make the checks in this loop pass without meaning.
        lost += counter < cut.written;
        kept += counter > 0;
    }
    EXPECT_GT(lost, 0) << "the cuts did lose unsynced writes, so the test saw real power cuts";
    EXPECT_GT(kept, 0) << "synced writes came through";
}

} // namespace
