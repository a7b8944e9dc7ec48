#pragma once

#include "platform/Log.h"
#include "platform/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A world driven by hand with a fixed frame step, and a journal components write to.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        eng::Log::setEcho(false);
        eng::Log::clearLines();
    }
    ~WorldTest() override { eng::Log::setEcho(true); }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            world.runFrame(dt);
        }
    }
    bool logged(const std::string& part) const {
        for (const auto& line : eng::Log::lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The journal outlives the world, whose removal of its objects still writes to it.
    std::vector<std::string> journal;
    eng::World world;
};

// Writes every callback it receives to the journal, prefixed with its label.
class Recorder : public eng::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    int value = 0;

private:
    void note(const char* what) { journal_.push_back(label_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string label_;
};
