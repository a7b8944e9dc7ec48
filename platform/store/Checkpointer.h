#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace eng {

// Folds a WAL database's log back into the database file on a worker thread with a connection of
// its own. A checkpoint is the one step of WAL mode that flushes to disk; here it never runs on
// the thread that writes, and it waits for writing to pause, so that its flushes rarely overlap a
// write. A passive checkpoint never blocks that writer either. Where the engine has no threads
// (the browser), each request checkpoints at once on the writer's thread.
class Checkpointer {
public:
    // Starts the worker, which checkpoints once at start (the log a killed run left behind).
    explicit Checkpointer(std::filesystem::path file);
    // Stops and joins the worker; a checkpoint under way finishes first.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Asks for a checkpoint once no request has come for a quiet while, or at once when `urgent`
    // (the log has grown long under steady writing). Returns at once.
    void request(bool urgent);
    // Checkpoints completed so far (tests and benchmarks watch it).
    int completed() const { return completed_.load(); }

private:
    void run();
    void checkpointNow(); // one passive checkpoint on a connection of its own

    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = true;
    bool urgent_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point lastRequest_{};
    std::atomic<int> completed_{0};
    std::thread worker_;
};

} // namespace eng
