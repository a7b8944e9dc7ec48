#include "platform/store/Checkpointer.h"

#include "platform/Threads.h"

#include <sqlite3.h>

namespace eng {

namespace {
// Writes come in bursts (a kill pays cash, a won level writes three keys); fold the log back in
// the pause after one.
constexpr std::chrono::milliseconds kQuiet{50};
} // namespace

Checkpointer::Checkpointer(std::filesystem::path file) : file_(std::move(file)) {
    if (kThreads) {
        worker_ = std::thread([this] { run(); });
    } else {
        checkpointNow();
    }
}

Checkpointer::~Checkpointer() {
    if (!worker_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void Checkpointer::request(bool urgent) {
    if (!worker_.joinable()) {
        checkpointNow();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        urgent_ = urgent_ || urgent;
        lastRequest_ = std::chrono::steady_clock::now();
    }
    wake_.notify_one();
}

void Checkpointer::checkpointNow() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
            SQLITE_OK) {
            ++completed_;
        }
    }
    sqlite3_close_v2(db);
}

void Checkpointer::run() {
    sqlite3* db = nullptr;
    // No logging from here: the engine log belongs to the main thread. A checkpoint that fails
    // only leaves the log longer; the next request tries again.
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Whatever this connection ends up checkpointing, leave the last close to the writer.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        while (!stopping_ && !urgent_) {
            const auto quietSince = lastRequest_ + kQuiet;
            if (std::chrono::steady_clock::now() >= quietSince) {
                break;
            }
            wake_.wait_until(lock, quietSince);
        }
        if (stopping_) {
            break;
        }
        requested_ = false;
        urgent_ = false;
        lock.unlock();
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
            SQLITE_OK) {
            ++completed_;
        }
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

} // namespace eng
