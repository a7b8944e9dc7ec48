#pragma once

// Runs the real executable headless, as reviewers and CI do.
#include "tests/app/RunCommand.h"
#include "tests/app/ScriptLines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        dir = fs::temp_directory_path() /
              ("kolvaran-headless-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~HeadlessRun() override { fs::remove_all(dir); }

    RunResult run(const std::string& args) {
        return runCommand(std::string(KOLVARAN_EXE) + " --headless --data-dir " +
                          (dir / "data").string() + " " + args);
    }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    fs::path write(const std::string& name, const ScriptLines& script) {
        return write(name, script.text());
    }
    nlohmann::json read(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // The dumped object of that name (the first one), or null.
    static const nlohmann::json* object(const nlohmann::json& dump, const std::string& name) {
        for (const auto& o : dump["objects"]) {
            if (o["name"] == name) {
                return &o;
            }
        }
        return nullptr;
    }
    // The dumped object of that name (the first one). A missing one ends the test with its
    // name, where reading through a null pointer would crash the whole run.
    static const nlohmann::json& objectNamed(const nlohmann::json& dump, const std::string& name) {
        if (const nlohmann::json* found = object(dump, name)) {
            return *found;
        }
        throw std::runtime_error("the state dump holds no object named \"" + name + "\"");
    }

    fs::path dir;
};
