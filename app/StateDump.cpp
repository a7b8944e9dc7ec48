#include "app/StateDump.h"

#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"

#include <fstream>

namespace {

class JsonInspector final : public eng::Inspector {
public:
    explicit JsonInspector(nlohmann::json& out) : out_(out) {}
    void field(std::string_view key, double value) override { out_[std::string(key)] = value; }
    void field(std::string_view key, bool value) override { out_[std::string(key)] = value; }
    void field(std::string_view key, std::string_view value) override {
        out_[std::string(key)] = std::string(value);
    }

private:
    nlohmann::json& out_;
};

nlohmann::json vec(eng::Vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

} // namespace

nlohmann::json stateDump(const eng::World& world, long frame) {
    nlohmann::json dump;
    dump["frame"] = frame;
    dump["time"] = world.time().time;
    dump["scene"] = {{"name", world.currentSceneName()}, {"index", world.currentSceneIndex()}};

    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : world.store().all()) {
        prefs[key] = value;
    }
    dump["prefs"] = prefs;

    nlohmann::json state = nlohmann::json::object();
    for (const auto& f : shared_state::fields()) {
        std::visit([&](auto* p) { state[std::string(f.name)] = *p; }, f.value);
    }
    dump["state"] = state;

    nlohmann::json objects = nlohmann::json::array();
    for (const eng::GameObject* o : world.hierarchy()) {
        nlohmann::json entry = {{"name", o->name()},
                                {"tag", o->tag()},
                                {"active", o->activeInHierarchy()},
                                {"position", vec(o->transform().position())},
                                {"euler", vec(o->transform().eulerAngles())}};
        JsonInspector inspector(entry);
        for (const auto& c : o->components()) {
            c->inspect(inspector);
        }
        objects.push_back(std::move(entry));
    }
    dump["objects"] = objects;
    if (eng::SoundSystem* sound = world.system<eng::SoundSystem>()) {
        dump["sound"] = {{"device", sound->hasDevice()},
                         {"muted", sound->muted()},
                         {"playCount", sound->playCount()},
                         {"plays", sound->playCounts()}};
    }
    const eng::LogRecord log = eng::Log::lines();
    dump["log"] = std::vector<std::string>(log.begin(), log.end());
    dump["logDropped"] = eng::Log::droppedLines();
    return dump;
}

bool writeStateDump(const eng::World& world, long frame, const std::filesystem::path& file) {
    std::ofstream out(file);
    if (!out) {
        eng::logError("cannot write the state dump " + file.string());
        return false;
    }
    out << stateDump(world, frame).dump(2) << '\n';
    return static_cast<bool>(out);
}
