// The resident memory of the process, and the heap a finished scene leaves behind.
#include "platform/ProcessMemory.h"
#include "tests/platform/WorldFixture.h"

#include <cstring>
#include <memory>

namespace {

using eng::residentKilobytes;

using Blocks = std::vector<std::unique_ptr<char[]>>;

// Many small blocks, as a level's objects and their parts are, with now and then one that
// outlives the scene (a line of the log, an entry of a cache): each lies inside the allocator's
// heap, and the holes the scene leaves between the survivors stay resident unless they are
// handed back.
class Clutter : public eng::Component {
public:
    static constexpr int kBlocks = 40'000;
    static constexpr int kBlocksPerSurvivor = 100;
    static constexpr std::size_t kBlockBytes = 1000;
    explicit Clutter(Blocks& survivors) {
        for (int i = 0; i < kBlocks; ++i) {
            Blocks& into = i % kBlocksPerSurvivor == 0 ? survivors : blocks_;
            std::memset(into.emplace_back(std::make_unique<char[]>(kBlockBytes)).get(), 1,
                        kBlockBytes);
        }
    }

private:
    Blocks blocks_;
};

TEST_F(WorldTest, TheHeapAFinishedSceneFreedGoesBackToTheSystemAtTheNextSceneChange) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    Blocks survivors;
    world.setSceneTable({
        {"levels",
         [&](eng::World& w) { w.createObject("clutter")->addComponent<Clutter>(survivors); }},
        {"menu", [](eng::World&) {}},
    });
    world.loadSceneNow(0);
    const std::optional<long> loaded = residentKilobytes();
    ASSERT_TRUE(loaded.has_value());
    world.loadSceneNow(1);
    const std::optional<long> unloaded = residentKilobytes();
    ASSERT_TRUE(unloaded.has_value());
    const long sceneKilobytes = Clutter::kBlocks * long{Clutter::kBlockBytes} / 1024;
    EXPECT_LT(*unloaded, *loaded - sceneKilobytes / 2)
        << "resident " << *loaded << " kB with the scene, " << *unloaded << " kB after it";
}

} // namespace
