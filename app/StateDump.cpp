/*
 * Turns a world into one JSON object, either returned whole or written to a file. Both ways get
 * everything but the log from dumpWithoutLog; stateDump then adds the log as a member, while
 * writeStateDump splices it line by line into the serialised text. Component values arrive through
 * the Inspector interface: FieldCollector gathers them into a flat list, and addComponentFields
 * picks the keys they get in their object's entry.
 */
#include "app/StateDump.h"

#include "app/ProtectedFiles.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/ObjectPath.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace {

using Json = nlohmann::json;

// Text from outside (a key from the store, a name) may hold bytes that are not UTF-8: they are
// written as U+FFFD instead of failing the whole dump.
std::string serialise(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// A component's class name as written in the code, without its namespace ("Image", "GameSetup").
const std::string& className(const eng::Component& component) {
    // Demangled once per class. References to the map's values survive later insertions, so a
    // caller may keep one while other classes are added.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type(typeid(component));
    auto it = names.find(type);
    if (it == names.end()) {
        int status = 0;
        // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
        // fails, the raw type name is used.
        const std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 ? demangled.get() : type.name();
        // Template arguments go first, since they may hold a "::" of their own:
        // `eng::Pool<eng::Image>` becomes `eng::Pool`, then `Pool`, where the other order would
        // give `Image>`.
        name = name.substr(0, name.find('<'));
        if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) {
            name.erase(0, colons + 2);
        }
        it = names.emplace(type, std::move(name)).first;
    }
    return it->second;
}

struct InspectedField {
    std::string component;
    std::string key;
    Json value;
};

class FieldCollector final : public eng::Inspector {
public:
    explicit FieldCollector(std::vector<InspectedField>& out) : out_(out) {}
    void field(std::string_view key, double value) override { add(key, value); }
    void field(std::string_view key, bool value) override { add(key, value); }
    void field(std::string_view key, std::string_view value) override {
        add(key, std::string(value));
    }
    // Set by the caller before each inspect call, because a component reports only its keys and
    // values, not which label it goes under.
    std::string component;

private:
    void add(std::string_view key, Json value) {
        out_.push_back({component, std::string(key), std::move(value)});
    }
    std::vector<InspectedField>& out_;
};

Json vec(eng::Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Every field as `Component.field`, and plainly as `field` where no other component of the
// object has one of that name. Two components of one class are `Class1`, `Class2`, ...
void addComponentFields(const eng::GameObject& o, Json& entry) {
    // Counted before any label is made, so that the first of several equals is numbered too:
    // Image, Button, Image gives Image1, Button, Image2.
    std::map<std::string, int> perClass;
    for (const auto& c : o.components()) {
        ++perClass[className(*c)];
    }
    std::vector<std::string> labels;
    std::map<std::string, int> seen;
    for (const auto& c : o.components()) {
        const std::string& name = className(*c);
        labels.push_back(perClass[name] > 1 ? name + std::to_string(++seen[name]) : name);
    }
    std::vector<InspectedField> fields;
    FieldCollector collector(fields);
    // `labels` runs parallel to the object's components, so one index serves both.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        collector.component = labels[i];
        o.components()[i]->inspect(collector);
    }
    for (const InspectedField& f : fields) {
        entry[f.component + "." + f.key] = f.value;
    }
    // Plain names come second and never overwrite: a component field called "name" stays under its
    // qualified key only, because the entry already has the object's own name. Image1.alpha and
    // Image2.alpha give no plain "alpha" at all.
    for (const InspectedField& f : fields) {
        const bool shared = std::any_of(fields.begin(), fields.end(), [&](const auto& other) {
            return other.key == f.key && other.component != f.component;
        });
        if (!shared && !entry.contains(f.key)) {
            entry[f.key] = f.value;
        }
    }
}

Json objectEntry(const eng::GameObject& o) {
    Json entry = {{"name", o.name()},
                  {"path", eng::objectPath(o)},
                  {"tag", o.tag()},
                  {"active", o.activeInHierarchy()},
                  {"position", vec(o.transform().position())},
                  {"euler", vec(o.transform().eulerAngles())}};
    addComponentFields(o, entry);
    return entry;
}

// Each field by its name, or as `Class.field` where two classes have a field of that name.
Json sharedState() {
    const auto& fields = shared_state::fields();
    Json state = Json::object();
    for (const auto& f : fields) {
        // The count includes the field itself, so more than one means another class has the name
        // too.
        const bool shared = std::count_if(fields.begin(), fields.end(), [&](const auto& other) {
                                return other.name == f.name;
                            }) > 1;
        const std::string key =
            shared ? std::string(f.owner) + "." + std::string(f.name) : std::string(f.name);
        // The variant holds pointers to the fields, so the values are read at the moment of the
        // dump.
        std::visit([&](auto* p) { state[key] = *p; }, f.value);
    }
    return state;
}

// Everything but the log, which a long run makes too big to hold twice.
Json dumpWithoutLog(const eng::World& world, long frame) {
    Json dump;
    dump["frame"] = frame;
    dump["time"] = world.time().time;
    dump["scene"] = {{"name", world.currentSceneName()}, {"index", world.currentSceneIndex()}};

    // Made an object up front, so an empty store is written as {} and not as null.
    Json prefs = Json::object();
    for (const auto& [key, value] : world.store().all()) {
        prefs[key] = value;
    }
    dump["prefs"] = prefs;
    dump["state"] = sharedState();

    Json objects = Json::array();
    for (const eng::GameObject* o : world.hierarchy()) {
        objects.push_back(objectEntry(*o));
    }
    dump["objects"] = std::move(objects);
    // Without a sound system the dump has no "sound" key.
    if (eng::SoundSystem* sound = world.system<eng::SoundSystem>()) {
        dump["sound"] = {{"device", sound->hasDevice()},
                         {"muted", sound->muted()},
                         {"playCount", sound->playCount()},
                         {"plays", sound->playCounts()}};
    }
    dump["logDropped"] = eng::Log::droppedLines();
    return dump;
}

// Writes text to a file in large pieces; remembers the first failure and its reason.
class DumpFile {
public:
    // Opening with "w" empties an existing file at once, so whether the file may be replaced must
    // be settled before this constructor runs.
    explicit DumpFile(const std::filesystem::path& file) : out_(std::fopen(file.c_str(), "w")) {
        if (!out_) {
            error_ = errno;
        }
    }
    ~DumpFile() { close(); }
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;

    void add(std::string_view text) {
        pending_ += text;
        if (pending_.size() >= kPiece) {
            writePending();
        }
    }
    // True when everything reached the file; else `reason` says why not.
    bool close(std::string* reason = nullptr) {
        // A second close finds no file and returns the same result, so the destructor is harmless
        // after an explicit close.
        if (out_) {
            writePending();
            // fclose writes out what stdio still buffers, so a full disk may show only here. An
            // earlier error is kept, being the first cause.
            if (std::fclose(out_) != 0 && error_ == 0) {
                error_ = errno;
            }
            out_ = nullptr;
        }
        if (error_ != 0 && reason) {
            *reason = std::strerror(error_);
        }
        return error_ == 0;
    }
    bool opened() const { return out_ != nullptr; }

private:
    static constexpr std::size_t kPiece = 1 << 20;
    void writePending() {
        // After a failure nothing more is written, yet the pending text is still cleared, so it
        // does not pile up for the rest of the dump.
        if (error_ == 0 &&
            std::fwrite(pending_.data(), 1, pending_.size(), out_) != pending_.size()) {
            // A short write need not set errno; EIO keeps error_ from staying 0, which would count
            // as success.
            error_ = errno != 0 ? errno : EIO;
        }
        pending_.clear();
    }

    std::FILE* out_;
    std::string pending_;
    int error_ = 0;
};

} // namespace

nlohmann::json stateDump(const eng::World& world, long frame) {
    Json dump = dumpWithoutLog(world, frame);
    const eng::LogRecord log = eng::Log::lines();
    dump["log"] = std::vector<std::string>(log.begin(), log.end());
    return dump;
}

bool writeStateDump(const eng::World& world, long frame, const std::filesystem::path& file) {
    const auto refuse = [&](const std::string& why) {
        eng::logError("cannot write the state dump " + file.string() + ": " + why);
        return false;
    };
    // Must come before DumpFile, whose opening would already have emptied the protected file.
    if (const std::string what = protectedFileAt(world.services(), file); !what.empty()) {
        return refuse("it is " + what + ", which a dump never replaces");
    }
    // Keeps an error code left from before the dump from being reported as its reason.
    errno = 0;
    DumpFile out(file);
    std::string reason;
    if (!out.opened()) {
        out.close(&reason);
        return refuse(reason);
    }
    // The object as the library writes it, with the log streamed in before its closing brace.
    std::string head = serialise(dumpWithoutLog(world, frame), 2);
    // Indented output ends in a newline and the brace, so `{\n  "frame": 3\n}` loses its last two
    // characters. "frame" is always set, so the comma added next follows a member. The log thus
    // stands last in the file, while stateDump's object sorts it among the other keys.
    head.resize(head.size() - 2); // "\n}"
    out.add(head);
    out.add(",\n  \"log\": [");
    const eng::LogRecord log = eng::Log::lines();
    for (std::size_t i = 0; i < log.size(); ++i) {
        out.add(i == 0 ? "\n    " : ",\n    ");
        // Indent -1 gives a compact string, with quotes and newlines inside the log line escaped,
        // so each entry takes one line of the file.
        out.add(serialise(log[i], -1));
    }
    out.add(log.empty() ? "]\n}\n" : "\n  ]\n}\n");
    // add reports nothing, so a write that failed anywhere above is noticed here.
    if (!out.close(&reason)) {
        return refuse(reason);
    }
    return true;
}
