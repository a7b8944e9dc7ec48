/*
 * Carries decode requests to one background thread and the results back. A request waits in
 * queue_, work() runs its decoder and puts the outcome in done_, and handOver() passes outcomes to
 * their jobs on the thread that calls it. mutex_ guards the queue, the finished list, the running
 * count and the stop flag. Job fields are written only in complete(), outside the lock, so jobs
 * must be read on the thread that hands over.
 */
#include "platform/image/PictureWorker.h"

#include "platform/Threads.h"
#include "platform/World.h"

namespace eng {

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the thread cannot miss it between testing its condition and
        // falling asleep. Jobs still queued are left undecoded.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

PictureWorker& PictureWorker::of(World& world) {
    if (auto* worker = world.system<PictureWorker>()) {
        return *worker;
    }
    // Without threads (the browser) pictures decode inline, as in headless runs.
    const bool inlined = world.services().headless || !kThreads;
    return *world.addSystem<PictureWorker>(inlined ? Mode::Inline : Mode::Thread);
}

std::shared_ptr<PictureJob> PictureWorker::decode(std::string bytes, BytesDecoder decoder) {
    auto job = std::make_shared<PictureJob>();
    Queued queued{job, std::move(bytes), std::move(decoder)};
    if (mode_ == Mode::Inline) {
        Finished finished = run(queued);
        complete(finished);
        return job;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(queued));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { work(); });
        }
    }
    wake_.notify_one();
    return job;
}

PictureWorker::Finished PictureWorker::run(Queued& queued) {
    // The error text is set beforehand and stands when the job came without a decoder; complete()
    // drops it when there is a picture.
    Finished finished{std::move(queued.job), std::nullopt, "no picture decoder", {}};
    if (queued.decoder) {
        Log::holdOnThisThread(&finished.lines);
        finished.image = queued.decoder(queued.bytes, finished.error);
        Log::holdOnThisThread(nullptr);
    }
    return finished;
}

void PictureWorker::complete(Finished& finished) {
    for (const Log::HeldLine& line : finished.lines) {
        Log::write(line.level, line.text);
    }
    PictureJob& job = *finished.job;
    job.done_ = true;
    if (finished.image) {
        job.image_ = std::move(finished.image);
        job.error_.clear();
    } else {
        job.error_ = std::move(finished.error);
    }
}

void PictureWorker::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Queued queued = std::move(queue_.front());
        queue_.pop_front();
        // Only the queue holds it: its loader has stopped.
        if (queued.job.use_count() == 1) {
            continue;
        }
        // Raised under the same lock that emptied the queue slot, so finishAll never mistakes a
        // picture being decoded for no work left.
        ++running_;
        // Decoding runs unlocked, so callers can queue and collect jobs meanwhile.
        lock.unlock();
        Finished finished = run(queued);
        lock.lock();
        --running_;
        done_.push_back(std::move(finished));
        finished_.notify_all();
    }
}

void PictureWorker::handOver() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) {
            return;
        }
        // Taken out in one swap, so that logging and filling the jobs happen without holding up
        // the worker.
        ready.swap(done_);
    }
    for (Finished& finished : ready) {
        complete(finished);
    }
}

void PictureWorker::finishAll() {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
    }
    // handOver locks the mutex itself, so the lock above must be released first.
    handOver();
}

std::size_t PictureWorker::unfinished() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_ + done_.size();
}

} // namespace eng
