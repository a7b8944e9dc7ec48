/*
 * Imitates a disk whose write cache is lost in a power cut, by standing between SQLite and the
 * default VFS. Writes to named files wait in unsynced_, listed by path in the order they were
 * made, and reach the real file only on a sync or truncation. Reads and file sizes take the
 * waiting writes into account, so SQLite sees its own data. cutPower builds a copy of a folder as
 * a cut might leave it. The cache is shared by all open files and is used only under mutex_.
 */
#include "tests/platform/store/PowerCutVfs.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

// SQLite allocates szOsFile raw bytes for each open file. This struct takes the front and the real
// VFS's own file struct follows directly, which is where real() points.
struct PowerCutVfs::File {
    sqlite3_file base; // first: SQLite sees this struct as its sqlite3_file
    PowerCutVfs* owner;
    std::string path; // empty for nameless temporary files, which are written through
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

namespace {

constexpr int kSector = 512;

PowerCutVfs::File* cast(sqlite3_file* f) {
    return reinterpret_cast<PowerCutVfs::File*>(f);
}

// Copies part of a write into the file's bytes, growing them with zeros if needed. With 1000 bytes
// there, offset 4096, from 512 and count 512, the file grows to 5120 and the gap before 4608 reads
// as zeros.
void applyAt(std::string& bytes, sqlite3_int64 offset, const std::string& data, std::size_t from,
             std::size_t count) {
    const std::size_t end = static_cast<std::size_t>(offset) + from + count;
    if (bytes.size() < end) {
        bytes.resize(end, '\0');
    }
    std::memcpy(bytes.data() + offset + from, data.data() + from, count);
}

} // namespace

// The methods reach the owner's private state; one friend instead of many.
struct PowerCutMethods {
    // The list belongs to the path and not to the handle, so two connections to one file see each
    // other's waiting writes. Call it with mutex_ held; the first use of a path adds an empty
    // list.
    static std::vector<PowerCutVfs::Write>* unsynced(PowerCutVfs::File* f) {
        return f->path.empty() ? nullptr : &f->owner->unsynced_[f->path];
    }
    // Puts every unsynced write of the file's path on the disk (the real file).
    static int flush(PowerCutVfs::File* f) {
        auto* pending = unsynced(f);
        if (!pending) {
            return SQLITE_OK;
        }
        // Oldest first, so that where writes overlap the newest bytes win. If one fails the whole
        // list stays, and a later sync writes the same bytes to the same places again.
        for (const auto& w : *pending) {
            const int rc = f->real()->pMethods->xWrite(f->real(), w.bytes.data(),
                                                       static_cast<int>(w.bytes.size()), w.offset);
            if (rc != SQLITE_OK) {
                return rc;
            }
        }
        pending->clear();
        return SQLITE_OK;
    }

    // Waiting writes stay in the cache after the close, so a power cut can still lose them.
    static int close(sqlite3_file* file) {
        auto* f = cast(file);
        const int rc = f->real()->pMethods->xClose(f->real());
        // open() built the string in SQLite's raw memory, and SQLite frees that memory without
        // running destructors.
        f->path.~basic_string();
        return rc;
    }
    static int read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
        auto* f = cast(file);
        std::lock_guard lock(f->owner->mutex_);
        int rc = f->real()->pMethods->xRead(f->real(), out, amount, offset);
        auto* pending = unsynced(f);
        if (!pending || pending->empty()) {
            return rc;
        }
        // The cache holds newer bytes than the disk: lay them over what was read.
        sqlite3_int64 end = 0;
        char* dst = static_cast<char*>(out);
        for (const auto& w : *pending) {
            // The overlap of the read and this write. Reading 4096 bytes at 8192 over a 512-byte
            // write at 8704 copies 8704 to 9216 into the buffer at 512.
            const sqlite3_int64 from = std::max(offset, w.offset);
            const sqlite3_int64 to =
                std::min(offset + amount, w.offset + static_cast<sqlite3_int64>(w.bytes.size()));
            if (from < to) {
                std::memcpy(dst + (from - offset), w.bytes.data() + (from - w.offset),
                            static_cast<std::size_t>(to - from));
                end = std::max(end, to);
            }
        }
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // The real file ended early; the cache may cover the rest.
            sqlite3_int64 realSize = 0;
            f->real()->pMethods->xFileSize(f->real(), &realSize);
            // A read is whole if the real file or the cached writes reach its end. With 4096 real
            // bytes and a cached page up to 8192, reading 4096 at 4096 is no longer short.
            const sqlite3_int64 covered = std::max(realSize, end);
            rc = covered >= offset + amount ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
        }
        return rc;
    }
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        auto* f = cast(file);
        std::lock_guard lock(f->owner->mutex_);
        auto* pending = unsynced(f);
        if (!pending) {
            return f->real()->pMethods->xWrite(f->real(), data, amount, offset);
        }
        // Keeps a copy, since SQLite's buffer is only good during the call.
        pending->push_back({offset, std::string(static_cast<const char*>(data), amount)});
        return SQLITE_OK;
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        // Kept simple: a truncation writes out the cache first and then happens at once.
        auto* f = cast(file);
        std::lock_guard lock(f->owner->mutex_);
        // Flushing must come first: a waiting write beyond the new size would otherwise make the
        // file grow again at the next sync.
        const int rc = flush(f);
        return rc != SQLITE_OK ? rc : f->real()->pMethods->xTruncate(f->real(), size);
    }
    static int sync(sqlite3_file* file, int) {
        auto* f = cast(file);
        std::lock_guard lock(f->owner->mutex_);
        // The real file plays the part of the disk, so moving the waiting writes into it is the
        // whole sync; the real xSync is not called.
        return flush(f);
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        auto* f = cast(file);
        std::lock_guard lock(f->owner->mutex_);
        const int rc = f->real()->pMethods->xFileSize(f->real(), size);
        // SQLite works out the number of pages from this size, so pages that are still only in the
        // cache must count.
        if (auto* pending = unsynced(f)) {
            for (const auto& w : *pending) {
                *size = std::max(*size, w.offset + static_cast<sqlite3_int64>(w.bytes.size()));
            }
        }
        return rc;
    }
    static int lock(sqlite3_file* f, int level) {
        return cast(f)->real()->pMethods->xLock(cast(f)->real(), level);
    }
    static int unlock(sqlite3_file* f, int level) {
        return cast(f)->real()->pMethods->xUnlock(cast(f)->real(), level);
    }
    static int checkReserved(sqlite3_file* f, int* out) {
        return cast(f)->real()->pMethods->xCheckReservedLock(cast(f)->real(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return cast(f)->real()->pMethods->xFileControl(cast(f)->real(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) {
        return cast(f)->real()->pMethods->xSectorSize(cast(f)->real());
    }
    static int device(sqlite3_file* f) {
        return cast(f)->real()->pMethods->xDeviceCharacteristics(cast(f)->real());
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return cast(f)->real()->pMethods->xShmMap(cast(f)->real(), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return cast(f)->real()->pMethods->xShmLock(cast(f)->real(), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) {
        cast(f)->real()->pMethods->xShmBarrier(cast(f)->real());
    }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return cast(f)->real()->pMethods->xShmUnmap(cast(f)->real(), deleteFlag);
    }

    // Version 2: no memory-mapped reads, which would pass by the cache.
    static constexpr sqlite3_io_methods kMethods = {
        2,        &close,      &read,          &write,       &truncate,   &sync,   &fileSize,
        &lock,    &unlock,     &checkReserved, &fileControl, &sectorSize, &device, &shmMap,
        &shmLock, &shmBarrier, &shmUnmap,      nullptr,      nullptr};

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* owner = static_cast<PowerCutVfs*>(vfs->pAppData);
        auto* f = cast(file);
        // SQLite calls xClose after a failed open if pMethods is set. Null until the end keeps
        // close() from destroying a path that was never built.
        f->base.pMethods = nullptr;
        const int rc = owner->real_->xOpen(owner->real_, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK) {
            return rc;
        }
        f->owner = owner;
        // The canonical path makes one key of every spelling of a file's name; remove() and
        // cutPower() build their keys the same way.
        new (&f->path) std::string(name ? fs::weakly_canonical(name).string() : "");
        f->base.pMethods = &kMethods;
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* owner = static_cast<PowerCutVfs*>(vfs->pAppData);
        {
            std::lock_guard lock(owner->mutex_);
            // Without this, a new file of the same name would inherit the deleted one's waiting
            // writes.
            owner->unsynced_.erase(fs::weakly_canonical(name).string());
        }
        return owner->real_->xDelete(owner->real_, name, syncDir);
    }
};

PowerCutVfs::PowerCutVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    // Starts as a copy of the real VFS, so whatever is not replaced below keeps the real
    // behaviour.
    vfs_ = *real_;
    vfs_.iVersion = std::min(real_->iVersion, 3);
    // Room for both structs in the one block SQLite allocates for a file.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pNext = nullptr;
    vfs_.zName = "powercut";
    vfs_.pAppData = this;
    vfs_.xOpen = &PowerCutMethods::open;
    vfs_.xDelete = &PowerCutMethods::remove;
    // The 1 makes this the default VFS, so connections that name none go through it too.
    sqlite3_vfs_register(&vfs_, 1);
}

// Makes the real VFS the default again. Connections opened through this one must be closed before,
// as their files point back to it.
PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

// Neither the source folder nor the cache's waiting writes are changed, so several different cuts
// can be drawn from the same moment.
void PowerCutVfs::cutPower(const fs::path& from, const fs::path& to, std::mt19937& random) {
    std::lock_guard lock(mutex_);
    fs::create_directories(to);
    std::uniform_int_distribution<int> fate(0, 2);
    std::bernoulli_distribution sectorArrives(0.5);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        // The -shm file is only shared memory for the write-ahead log's index, which SQLite
        // rebuilds from the log.
        if (!entry.is_regular_file() || name.ends_with("-shm")) {
            continue;
        }
        std::string disk(static_cast<std::size_t>(entry.file_size()), '\0');
        std::ifstream(entry.path(), std::ios::binary).read(disk.data(), disk.size());
        // Each unsynced write: lost, on the disk whole, or torn (some of its sectors only).
        for (const Write& w : unsynced_[fs::weakly_canonical(entry.path()).string()]) {
            // Each write draws its own fate, so a later one may survive where an earlier one is
            // lost, as with a cache that writes out of order.
            switch (fate(random)) {
            case 0:
                break;
            case 1:
                applyAt(disk, w.offset, w.bytes, 0, w.bytes.size());
                break;
            default:
                // Sectors are counted from the start of the write: 4096 bytes make eight, each
                // arriving or not by itself. The last may be shorter than 512.
                for (std::size_t s = 0; s < w.bytes.size(); s += kSector) {
                    if (sectorArrives(random)) {
                        applyAt(disk, w.offset, w.bytes, s,
                                std::min<std::size_t>(kSector, w.bytes.size() - s));
                    }
                }
            }
        }
        std::ofstream(to / name, std::ios::binary) << disk;
    }
}
