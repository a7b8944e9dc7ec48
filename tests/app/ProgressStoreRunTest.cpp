// The game's runs keep their progress in the data folder: --pref of one run is there in the next.
#include "app/Game.h"
#include "app/StateDump.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// Prepares two worlds in turn over one data folder and gives the prefs only to the first, so the
// values in the second world's dump must have come from the folder.
TEST(ProgressStoreRun, PrefsPersistIntoTheNextRunsDump) {
    eng::Log::setEcho(false);
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-progress-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options options;
    options.headless = true;
    options.dataDir = dir;
    options.prefs = {{"CashPref", 350}, {"LevelOpen", 6}};
    std::string error;
    {
        // The inner scope destroys this world before the next one opens the same folder.
        eng::World world;
        ASSERT_EQ(prepareWorld(world, options, error), 0) << error;
    }
    // Left in place, the options would hand the second world both values again and the checks
    // would prove nothing about the store.
    options.prefs.clear();
    {
        eng::World world;
        ASSERT_EQ(prepareWorld(world, options, error), 0) << error;
        const auto dump = stateDump(world, 0);
        EXPECT_EQ(dump["prefs"]["CashPref"], 350);
        EXPECT_EQ(dump["prefs"]["LevelOpen"], 6);
    }
    EXPECT_TRUE(fs::exists(dir / "progress.db"));
    eng::Log::closeFile();
    fs::remove_all(dir);
    eng::Log::setEcho(true);
}
