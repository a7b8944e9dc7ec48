#pragma once

#include "core/ProgressKeys.h"
#include "core/SharedState.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/sound/SoundSystem.h"
#include "tests/platform/WorldFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Input handed to the frame at its start, as the window or a script would: keys, pointer
// events and controller buttons.
class FrontendInput final : public eng::EngineSystem {
public:
    void beginFrame(eng::World& world) override {
        for (const auto& event : pending) {
            event(world.input());
        }
        pending.clear();
    }
    void key(eng::Key key, bool down) {
        pending.emplace_back([=](eng::Input& in) { in.keyEvent(key, down); });
    }
    void pointer(eng::Vec2 point, eng::PointerPhase phase) {
        pending.emplace_back([=](eng::Input& in) { in.pointerEvent({0, point, phase}); });
    }
    void gamepad(eng::GamepadButton button, bool down) {
        pending.emplace_back([=](eng::Input& in) { in.gamepad().buttonEvent(button, down); });
    }
    std::vector<std::function<void(eng::Input&)>> pending;
};

// A world with headless sound and queued input, the shared state reset, and a scene table
// whose scenes the test builds. Sounds come from a folder of the test's own, where `tone`
// writes clips of exact lengths; the button click is there too.
class FrontendTest : public WorldTest {
protected:
    FrontendTest() {
        shared_state::resetAll();
        input = world.addSystem<FrontendInput>();
        sound = world.addSystem<eng::SoundSystem>(/*headless=*/true);
        soundsDir = std::filesystem::temp_directory_path() /
                    ("kolvaran-frontend-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(soundsDir);
        sound->setSoundsDir(soundsDir);
        tone("button", 0.05);
    }
    ~FrontendTest() override {
        shared_state::resetAll();
        std::filesystem::remove_all(soundsDir);
    }

    // A silent 16-bit mono clip of exactly `seconds` at 8 kHz.
    void tone(const std::string& name, double seconds) const {
        const std::uint32_t samples = static_cast<std::uint32_t>(seconds * 8000.0 + 0.5);
        const std::uint32_t bytes = samples * 2;
        std::ofstream out(soundsDir / (name + ".wav"), std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        const std::vector<char> silence(bytes, 0);
        out.write(silence.data(), static_cast<std::streamsize>(bytes));
    }

    // Scenes built by the test, by build index.
    void scenes(std::vector<eng::SceneDefinition> table) { world.setSceneTable(std::move(table)); }
    static eng::SceneDefinition emptyScene(std::string name) {
        return {name, [](eng::World&) {}};
    }

    int pref(std::string_view key) const { return progress::read(world.store(), key); }
    void setPref(std::string_view key, int value) { progress::write(world.store(), key, value); }
    int countLogged(const std::string& line) const {
        int n = 0;
        for (const auto& l : eng::Log::lines()) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    void releaseKey(eng::Key key) {
        input->key(key, true);
        frames(1);
        input->key(key, false);
        frames(1);
    }
    int clicks() const { return sound->playCount("button"); }

    FrontendInput* input = nullptr;
    eng::SoundSystem* sound = nullptr;
    std::filesystem::path soundsDir;
};
