#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace eng {

// Folds a WAL database's log back into the database file on a worker thread with a connection of
// its own. A checkpoint is the one step of WAL mode that flushes to disk; here it never runs on
// the thread that writes. A passive checkpoint never blocks that writer either.
class Checkpointer {
public:
    // Starts the worker, which checkpoints once at start (the log a killed run left behind).
    explicit Checkpointer(std::filesystem::path file);
    // Stops and joins the worker; a checkpoint under way finishes first.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Asks for one more checkpoint; returns at once.
    void request();
    // Checkpoints completed so far (tests and benchmarks watch it).
    int completed() const { return completed_.load(); }

private:
    void run();

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = true;
    bool stopping_ = false;
    std::atomic<int> completed_{0};
    std::thread worker_;
};

} // namespace eng
