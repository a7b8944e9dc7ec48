/*
 * Feeds timed log lines to LogRepeats and checks which lines and repeat counts it hands to its
 * callback. play() runs a list of steps against made-up times and collects the output, and
 * expanded() turns that output back into the lines it stands for. The table test compares the
 * output with exact expected lines. The two tests after it compare the expansion with the input,
 * so they hold for input whose exact output nobody wrote down.
 */
#include "platform/LogRepeats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using eng::LogLevel;
using eng::LogRepeats;
using Seconds = std::chrono::seconds;

// One line that comes, or one of the writer's own calls.
struct Step {
    std::string line; // "<due>": writeIfDue; "<pending>": writePending
    int at = 0;       // seconds into the run
    LogLevel level = LogLevel::Info;
};

// The callback adds to both lists at once, so the same index in each is the same line. Both copy
// the text, so neither depends on how long the callback's view stays valid.
struct Played {
    std::vector<std::string> shown; // "[level] text"
    std::vector<std::string> texts; // the text alone
};

Played play(const std::vector<Step>& steps) {
    Played out;
    // The callback writes into `out` by reference, so `out` has to be declared before `repeats`
    // and outlive it.
    LogRepeats repeats([&](LogLevel level, std::string_view line) {
        out.shown.push_back("[" + std::string(eng::levelName(level)) + "] " + std::string(line));
        out.texts.emplace_back(line);
    });
    const LogRepeats::Clock::time_point start{std::chrono::hours(1)};
    for (const Step& step : steps) {
        // Time comes from the step alone, so a case can cover minutes without waiting.
        const auto now = start + Seconds(step.at);
        if (step.line == "<due>") {
            repeats.writeIfDue(now);
        } else if (step.line == "<pending>") {
            repeats.writePending();
        } else {
            repeats.see(step.level, step.line, now);
        }
    }
    // A count or an unfinished round may still be held back after the last step. Without this call
    // it would be missing from the result.
    repeats.writePending();
    return out;
}

// Each step keeps the defaults, second 0 and level Info, so no count falls due by time in a run
// built here.
std::vector<Step> lines(const std::vector<std::string>& texts) {
    std::vector<Step> steps;
    for (const std::string& text : texts) {
        steps.push_back({text});
    }
    return steps;
}

// What the shown lines stand for: each count replaced by the lines it counts, the K lines above it
// (each of those as it stands for), or, right below a count of as many lines, that count's lines.
std::vector<std::string> expanded(const std::vector<std::string>& shown) {
    // One entry for each shown line, holding the lines it stands for: itself for a plain line, all
    // the counted lines for a count. A later count that reaches back over an earlier one therefore
    // takes in its lines too.
    std::vector<std::vector<std::string>> entries;
    std::vector<std::string> round;
    std::size_t countedLines = 0; // of the count just above; 0: the line above is no count
    for (const std::string& line : shown) {
        // The ellipsis has to come first, so this takes the bare texts of Played::texts and not
        // the lines with a level in front.
        if (!line.starts_with("\u2026 ")) {
            entries.push_back({line});
            countedLines = 0;
            continue;
        }
        // "repeated 3 times" names no group size and counts the one line above it. "the last 2
        // lines repeated 8 times" gives 2 here and 8 below. Each +9 skips the words searched for,
        // space included, and stoul stops at the first character after the digits.
        std::size_t lines = 1;
        if (const auto last = line.find("the last "); last != std::string::npos) {
            lines = std::stoul(line.substr(last + 9));
        }
        const std::size_t times = std::stoul(line.substr(line.find("repeated ") + 9));
        // A second count of the same size right below the first goes on counting the same round,
        // so the round is kept. Taking the last entries again would take in the first count itself
        // and expand to too many lines.
        if (lines != countedLines) {
            round.clear();
            // With A, B, A shown above "the last 2 lines repeated 1 times", the round is B, A, and
            // the whole stands for A, B, A, B, A.
            for (std::size_t i = entries.size() - lines; i < entries.size(); ++i) {
                round.insert(round.end(), entries[i].begin(), entries[i].end());
            }
        }
        std::vector<std::string> counted;
        for (std::size_t i = 0; i < times; ++i) {
            counted.insert(counted.end(), round.begin(), round.end());
        }
        entries.push_back(counted);
        countedLines = lines;
    }
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

// The lines of `frames` frames, each frame writing `frame`.
std::vector<std::string> frames(int count, const std::vector<std::string>& frame) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// The texts are taken by value and changed in place, so the caller's list stays as it was.
std::vector<std::string> withLevel(const std::string& level, std::vector<std::string> texts) {
    for (std::string& text : texts) {
        text = "[" + level + "] " + text;
    }
    return texts;
}

// Each case pairs the steps with the exact lines shown. A group is noticed when its first line
// comes again, and that line is still shown, so the counted round starts at the group's second
// line.
TEST(LogRepeatsTest, WhatComesAgainIsShownOnceThenCounted) {
    const std::string many = "[info] \u2026 repeated ";
    const std::string group = "[info] \u2026 the last ";
    std::vector<std::string> sixteen;
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back("line " + std::to_string(i));
    }
    std::vector<std::string> seventeen = sixteen;
    seventeen.push_back("line 16");
    std::vector<std::string> sixteenShown = withLevel("info", sixteen);
    sixteenShown.push_back("[info] line 0");
    sixteenShown.push_back(group + "16 lines repeated 1 times");
    for (int i = 1; i < 16; ++i) {
        sixteenShown.push_back("[info] line " + std::to_string(i));
    }
    // The lines are Finish, sound, Finish, sound, Finish, sound. The first three are shown, the
    // next two form the counted round, and the warning among them gives the count its level.
    std::vector<Step> warningFrames;
    for (int i = 0; i < 3; ++i) {
        warningFrames.push_back({"Finish"});
        warningFrames.push_back({"sound: no audio", 0, LogLevel::Warning});
    }
    // Seven lines come before the pending call. Three are shown and the next two are counted as
    // one round. The last two also match the group, but no line has followed to close their round,
    // so they are written out as they are.
    std::vector<std::string> cutShort = frames(3, {"Finish", "ad: rate"});
    cutShort.insert(cutShort.end(), {"Finish", "<pending>", "ad: rate"});

    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"the same line four times, then another",
         lines({"Looking at vehicle", "Looking at vehicle", "Looking at vehicle",
                "Looking at vehicle", "Looking at robot"}),
         {"[info] Looking at vehicle", many + "3 times", "[info] Looking at robot"}},
        {"different lines are each shown",
         lines({"Hit Source: enemy", "Hit Source: car", "Hit Source: enemy"}),
         {"[info] Hit Source: enemy", "[info] Hit Source: car", "[info] Hit Source: enemy"}},
        {"the same text at another level is another line",
         {{"sound: no audio"},
          {"sound: no audio", 0, LogLevel::Warning},
          {"sound: no audio", 0, LogLevel::Warning}},
         {"[info] sound: no audio", "[warning] sound: no audio",
          "[warning] \u2026 repeated 1 times"}},
        {"a frame's two lines, every frame: counted from the third line on, in whole rounds",
         lines(frames(10, {"Finish", "ad: screen Level Completed"})),
         {"[info] Finish", "[info] ad: screen Level Completed", "[info] Finish",
          group + "2 lines repeated 8 times", "[info] ad: screen Level Completed"}},
        {"a group cut short before one whole round is shown as it came",
         lines({"Locomotion", "Hit Source: PlayerRobot", "Hitting Enemy : False", "Locomotion",
                "Hit Source: PlayerRobot", "Finish"}),
         withLevel("info", {"Locomotion", "Hit Source: PlayerRobot", "Hitting Enemy : False",
                            "Locomotion", "Hit Source: PlayerRobot", "Finish"})},
        {"a frame with one shot more",
         lines({"Looking at vehicle", "Hit Source: car", "Hitting Enemy : False",
                "Looking at vehicle", "Hit Source: car", "Hitting Enemy : False",
                "Looking at vehicle", "Hit Source: car", "Hit Source: car",
                "Hitting Enemy : False"}),
         {"[info] Looking at vehicle", "[info] Hit Source: car", "[info] Hitting Enemy : False",
          "[info] Looking at vehicle", group + "3 lines repeated 1 times", "[info] Hit Source: car",
          many + "1 times", "[info] Hitting Enemy : False"}},
        {"frames of two shots: a line and its count are two lines of the group",
         lines(frames(4, {"Looking at vehicle", "Hit Source: car", "Hit Source: car"})),
         {"[info] Looking at vehicle", "[info] Hit Source: car", many + "1 times",
          "[info] Looking at vehicle", group + "3 lines repeated 2 times", "[info] Hit Source: car",
          many + "1 times"}},
        {"a count has the highest level of its lines",
         warningFrames,
         {"[info] Finish", "[warning] sound: no audio", "[info] Finish",
          "[warning] \u2026 the last 2 lines repeated 1 times", "[warning] sound: no audio"}},
        {"a line repeated for minutes is counted once a minute from when it started repeating",
         {{"Looking at vehicle", 0},
          {"Looking at vehicle", 30},
          {"Looking at vehicle", 89}, // 59 s into the repeat: not yet
          {"Looking at vehicle", 90},
          {"Looking at vehicle", 149},
          {"Looking at robot", 150}},
         {"[info] Looking at vehicle", many + "3 times", many + "1 times",
          "[info] Looking at robot"}},
        {"a group is counted once a minute",
         {{"Finish", 0},
          {"ad: rate", 0},
          {"Finish", 0},
          {"ad: rate", 0},
          {"Finish", 59},
          {"ad: rate", 60}, // a round is whole when the next line comes: 60 s, counted
          {"Finish", 61},
          {"ad: rate", 62},
          {"Finish", 63}},
         {"[info] Finish", "[info] ad: rate", "[info] Finish", group + "2 lines repeated 1 times",
          group + "2 lines repeated 1 times", "[info] ad: rate", "[info] Finish"}},
        {"a count left waiting is written when its minute is due",
         {{"Finish", 0}, {"Finish", 0}, {"<due>", 59}, {"<due>", 60}, {"<due>", 200}},
         {"[info] Finish", many + "1 times"}},
        {"the pending count and a round cut short, then the next line is shown whatever it is",
         lines(cutShort),
         {"[info] Finish", "[info] ad: rate", "[info] Finish", group + "2 lines repeated 1 times",
          "[info] ad: rate", "[info] Finish", "[info] ad: rate"}},
        {"a group of 16 lines is collapsed", lines(frames(3, sixteen)), sixteenShown},
        {"a group of 17 lines is not", lines(frames(3, seventeen)),
         withLevel("info", frames(3, seventeen))},
    };
    for (const Case& c : cases) {
        const Played played = play(c.steps);
        EXPECT_EQ(played.shown, c.shown) << c.name;
    }
}

// Whatever comes, the counts stand for exactly the lines that came, in their order.
TEST(LogRepeatsTest, TheCountsStandForExactlyTheLinesThatCame) {
    // The fixed seed makes each run see the same 300 trials, so a trial number in a failure can be
    // played again.
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short cycle, so the lowest 8 are
        // dropped. `below` must not be 0.
        return (seed >> 8) % below;
    };
    for (int trial = 0; trial < 300; ++trial) {
        // A few frames' worth of lines from a small set, in runs and patterns and at random.
        std::vector<std::string> came;
        // With 1 to 6 different lines and frames of 1 to 5, the same line often stands more than
        // once in a frame, so groups lie within groups.
        const std::uint32_t alphabet = 1 + next(6);
        const std::uint32_t period = 1 + next(5);
        std::vector<std::string> frame;
        for (std::uint32_t i = 0; i < period; ++i) {
            frame.push_back("line " + std::to_string(next(alphabet)));
        }
        for (int i = 0, n = 20 + static_cast<int>(next(200)); i < n; ++i) {
            // About one turn in four puts in a stray line, which cuts a running group short at an
            // arbitrary place. The other turns add a whole frame.
            if (next(4) == 0) {
                came.push_back("line " + std::to_string(next(alphabet)));
            } else {
                came.insert(came.end(), frame.begin(), frame.end());
            }
        }
        const Played played = play(lines(came));
        ASSERT_EQ(expanded(played.texts), came) << "trial " << trial;
    }
}

// A minute of a level's frames: the same few lines every frame, one shot or two in the air for a
// second at a time, now and then a line of its own.
TEST(LogRepeatsTest, AFramesLinesEveryFrameShrinkToAFewLines) {
    std::vector<std::string> came;
    for (int frame = 0; frame < 3600; ++frame) {
        came.push_back("Looking at vehicle");
        // Seconds alternate between one shot and two, so the repeating group changes its length 59
        // times in the run.
        for (int shot = 0; shot < 1 + (frame / 60) % 2; ++shot) {
            came.push_back("Hit Source: PlayerCar");
        }
        came.push_back("Hitting Enemy : False");
        // This holds for frames 599, 1199 and so on up to 3599, six in all.
        if (frame % 600 == 599) {
            came.push_back("ad: interstitial 1");
        }
    }
    const Played played = play(lines(came));
    EXPECT_EQ(expanded(played.texts), came);
    // 3600 frames of 3.5 lines on average and the 6 extra lines make 12606, so fewer than 630
    // lines may be shown.
    EXPECT_LT(played.texts.size(), came.size() / 20)
        << played.texts.size() << " of " << came.size();
}

} // namespace
