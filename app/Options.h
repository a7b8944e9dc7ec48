#pragma once

#include "platform/Services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The command line of kolvaran (docs/headless.md describes every option).
struct Options {
    bool help = false;
    bool headless = false;
    bool autoplay = false;                  // the bot plays the level (docs/headless.md)
    bool autoplayCampaign = false;          // the bot plays levels 1 to 20 through the next button
    std::optional<unsigned> autoplayCasual; // the bot plays as a casual player, this seed's try
    bool autoplayKeys = false;              // the bot plays with the arrow keys and S alone
    bool reportMemory = false; // headless, with the bot: resident memory after each level
    bool verbose = false;      // the console shows every log line, not only warnings and errors
    std::string scene;         // a name or a build index; empty: build index 0
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    bool fixedStep = false; // --dt given: a window run steps that time too, whatever the clock
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::pair<std::string, int>> prefs;
    std::vector<std::pair<std::string, std::string>> sets;
    std::optional<std::filesystem::path> settingsFile;
    std::vector<std::pair<std::string, std::string>> settings; // --setting KEY=VALUE
    eng::RuntimePlatform platform = eng::RuntimePlatform::Desktop;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dumpState;
    // Window runs only, but checked in every run.
    std::optional<int> width, height; // 64 ... 16384
    bool gles = false;
    bool fullscreen = false;
    std::optional<std::filesystem::path> screenshot;   // needs --frames 1 or more
    std::optional<std::filesystem::path> reportFrames; // each frame's milliseconds, one a line
};

struct ParsedOptions {
    Options options;
    std::string error; // non-empty: the one-line reason the command line was refused
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();
