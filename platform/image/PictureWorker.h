#pragma once

#include "platform/EngineSystem.h"
#include "platform/Log.h"
#include "platform/image/RgbaImage.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

class World;

// Decodes picture bytes; nullopt with `error` set when they are not a picture it takes. Runs on
// the worker thread, so it must touch nothing but its arguments.
using BytesDecoder =
    std::function<std::optional<RgbaImage>(const std::string& bytes, std::string& error)>;

// One picture being decoded, awaited like a web request: `co_await job`. Read on the main
// thread only; the worker fills it there, at the start of a frame.
class PictureJob {
public:
    bool isDone() const { return done_; }
    // The picture when it decoded; empty with error() set when it did not.
    const std::optional<RgbaImage>& image() const { return image_; }
    const std::string& error() const { return error_; }
    // Moves the picture out, for its one user.
    std::optional<RgbaImage> takeImage() { return std::exchange(image_, std::nullopt); }

private:
    friend class PictureWorker;
    bool done_ = false;
    std::optional<RgbaImage> image_;
    std::string error_;
};

// Decodes pictures on a thread of its own, one at a time in the order asked, so that a large
// picture never holds up a frame. Only the decoding runs there: it reads no game state, and the
// finished pictures are handed to their jobs on the main thread at the start of the next frame
// (beginFrame). The log lines a decoder writes are held and written then too, in order.
//
// Inline, a job is decoded at once on the caller's thread and is done when `decode` returns:
// headless runs decode this way, so their dumps never depend on how fast a thread ran.
//
// A job that nobody holds any more when its turn comes is dropped undecoded. The thread is
// started by the first job and stopped when the worker goes (after the picture it is on).
class PictureWorker : public EngineSystem {
public:
    enum class Mode { Thread, Inline };
    explicit PictureWorker(Mode mode) : mode_(mode) {}
    ~PictureWorker() override;
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // The world's worker, added on first use: inline in a headless run, else a thread.
    static PictureWorker& of(World& world);

    Mode mode() const { return mode_; }
    std::shared_ptr<PictureJob> decode(std::string bytes, BytesDecoder decoder);

    void beginFrame(World&) override { handOver(); }
    // Hands every picture finished since to its job.
    void handOver();
    // Waits until every job asked for so far is finished, then hands them over.
    void finishAll();
    // Jobs asked for and not yet handed over.
    std::size_t unfinished() const;

private:
    struct Queued {
        std::shared_ptr<PictureJob> job;
        std::string bytes;
        BytesDecoder decoder;
    };
    struct Finished {
        std::shared_ptr<PictureJob> job;
        std::optional<RgbaImage> image;
        std::string error;
        std::vector<Log::HeldLine> lines;
    };
    static Finished run(Queued& queued);
    static void complete(Finished& finished);
    void work();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // a job was queued, or the worker is stopping
    std::condition_variable finished_; // a job was finished
    std::deque<Queued> queue_;
    std::vector<Finished> done_;
    std::size_t running_ = 0; // taken from the queue, not yet in done_
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace eng
