// How a run prepares its world from the options.
#include "app/Game.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "promo/imageContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// The texture cache reads a picture's relative path as one under the assets folder, so the
// menu's stored pictures must be named by absolute paths however --data-dir was given.
TEST(PrepareWorld, ARelativeDataFolderIsTakenFromTheWorkingFolderAndStaysAbsolute) {
    eng::Log::setEcho(false);
    const fs::path base =
        fs::temp_directory_path() / ("kolvaran-relative-data-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path before = fs::current_path();
    fs::current_path(base);
    Options options;
    options.headless = true;
    options.dataDir = "data";
    {
        eng::World world;
        std::string error;
        const int first = prepareWorld(world, options, error);
        ASSERT_EQ(first, 0) << error;
        EXPECT_EQ(world.services().dataDir, base / "data");
        EXPECT_EQ(eng::Log::file(), base / "data" / "kolvaran.log");

        world.loadSceneNow(first);
        for (int frame = 0;
             frame < 600 && imageContainer::instance && imageContainer::instance->images.empty();
             ++frame) {
            world.runFrame(1.0 / 60.0);
        }
        ASSERT_TRUE(imageContainer::instance);
        ASSERT_FALSE(imageContainer::instance->images.empty());
        const std::optional<Picture>& picture = imageContainer::instance->images.front();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(fs::path(picture->file).is_absolute()) << picture->file;
        EXPECT_EQ(fs::path(picture->file).parent_path(), base / "data");
    }
    eng::Log::closeFile();
    fs::current_path(before);
    fs::remove_all(base);
    eng::Log::setEcho(true);
}
