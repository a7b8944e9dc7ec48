#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// A SQLite file system for tests that keeps every write in memory until its file is synced, as a
// disk's write cache does, so that a test can cut the power at any moment: what was synced is on
// the disk, and of every write since, any part may be there or not, torn at sector boundaries.
// While it lives it is SQLite's default file system, so every connection in the process uses it.
class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Writes into `to` what the disk would hold of the files in `from` if the power went now;
    // the shared-memory index (-shm) is lost with the power and not written.
    void cutPower(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::mt19937& random);

    struct Write {
        sqlite3_int64 offset;
        std::string bytes;
    };
    struct File; // the sqlite3_file of this system

private:
    friend struct PowerCutMethods;

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, std::vector<Write>> unsynced_; // by path, in the order written
};
