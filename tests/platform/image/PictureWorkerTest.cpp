#include "platform/image/PictureWorker.h"

#include "tests/platform/WorldFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A stand-in decoder: "W x H" gives a W x H picture; it notes the thread it ran on and logs
// one line, as the engine's decoders do when they refuse something.
struct Recorder {
    std::atomic<int> decodes{0};
    std::thread::id thread;
    std::atomic<bool> hold{false}; // the decoder waits while set

    eng::BytesDecoder decoder() {
        return
            [this](const std::string& bytes, std::string& error) -> std::optional<eng::RgbaImage> {
                while (hold) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                thread = std::this_thread::get_id();
                ++decodes;
                int w = 0, h = 0;
                if (std::sscanf(bytes.c_str(), "%d x %d", &w, &h) != 2) {
                    eng::logWarning("decoder: " + bytes + " is no picture");
                    error = "no picture";
                    return std::nullopt;
                }
                return eng::RgbaImage{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
            };
    }
};

class PictureWorkerTest : public WorldTest {};

TEST_F(PictureWorkerTest, AThreadDecodesOffTheFrameAndHandsPicturesOverAtAFrameStart) {
    Recorder recorder;
    eng::PictureWorker& worker =
        *world.addSystem<eng::PictureWorker>(eng::PictureWorker::Mode::Thread);
    recorder.hold = true;
    auto good = worker.decode("3 x 2", recorder.decoder());
    auto bad = worker.decode("text", recorder.decoder());
    EXPECT_FALSE(good->isDone()); // nothing is decoded inside decode()
    frames(1);
    EXPECT_FALSE(good->isDone()); // nor waited for by a frame
    recorder.hold = false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (worker.unfinished() > 0 && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(good->isDone());
    ASSERT_TRUE(bad->isDone());
    EXPECT_NE(recorder.thread, std::this_thread::get_id());
    ASSERT_TRUE(good->image());
    EXPECT_EQ(good->image()->width, 3);
    EXPECT_FALSE(bad->image());
    EXPECT_EQ(bad->error(), "no picture");
    // The decoder's line reached the log through the main thread.
    EXPECT_TRUE(logged("decoder: text is no picture"));
}

TEST_F(PictureWorkerTest, InlineDecodesAtOnceOnTheCallersThread) {
    Recorder recorder;
    eng::PictureWorker worker(eng::PictureWorker::Mode::Inline);
    auto job = worker.decode("4 x 4", recorder.decoder());
    ASSERT_TRUE(job->isDone());
    EXPECT_EQ(recorder.thread, std::this_thread::get_id());
    EXPECT_EQ(job->takeImage()->height, 4);
    EXPECT_FALSE(job->image()); // taken once
}

TEST_F(PictureWorkerTest, AHeadlessWorldDecodesInlineAndAWindowedOneOnAThread) {
    EXPECT_EQ(eng::PictureWorker::of(world).mode(), eng::PictureWorker::Mode::Thread);
    eng::World headless;
    headless.services().headless = true;
    EXPECT_EQ(eng::PictureWorker::of(headless).mode(), eng::PictureWorker::Mode::Inline);
}

TEST_F(PictureWorkerTest, AJobNobodyWaitsForIsDroppedUndecoded) {
    Recorder recorder;
    eng::PictureWorker worker(eng::PictureWorker::Mode::Thread);
    recorder.hold = true;
    auto first = worker.decode("1 x 1", recorder.decoder());
    // `first` holds the thread until its turn is over; this one's job is let go at once.
    worker.decode("2 x 2", recorder.decoder());
    recorder.hold = false;
    worker.finishAll();
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(recorder.decodes, 1);
}

} // namespace
