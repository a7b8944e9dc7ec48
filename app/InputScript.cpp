#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

template <class T> bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

// Parses the words after "at FRAME"; returns the reason it failed, or empty.
std::string parseAction(const std::vector<std::string>& w, ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    const std::string& verb = w[2];
    const std::size_t n = w.size() - 3; // arguments after the verb
    if (verb == "key") {
        if (n != 2 || (w[3] != "down" && w[3] != "up")) {
            return "expected 'key down|up NAME'";
        }
        auto key = eng::keyFromName(w[4]);
        if (!key) {
            return "unknown key '" + w[4] + "'";
        }
        a.kind = Kind::Key;
        a.down = w[3] == "down";
        a.key = *key;
    } else if (verb == "click" || verb == "tap") {
        if (n != 1) {
            return "expected '" + verb + " NAME'";
        }
        a.kind = verb == "click" ? Kind::Click : Kind::Tap;
        a.name = w[3];
    } else if (verb == "pointer") {
        if (n != 3 || !number(w[3], a.x) || !number(w[4], a.y)) {
            return "expected 'pointer X Y down|up|move'";
        }
        if (w[5] == "down") {
            a.phase = eng::PointerPhase::Down;
        } else if (w[5] == "up") {
            a.phase = eng::PointerPhase::Up;
        } else if (w[5] == "move") {
            a.phase = eng::PointerPhase::Move;
        } else {
            return "expected 'pointer X Y down|up|move'";
        }
        a.kind = Kind::Pointer;
    } else if (verb == "joystick") {
        if (n != 3 || !number(w[4], a.x) || !number(w[5], a.y)) {
            return "expected 'joystick NAME X Y'";
        }
        if (a.x < -1.0f || a.x > 1.0f || a.y < -1.0f || a.y > 1.0f) {
            return "joystick axes lie between -1 and 1";
        }
        a.kind = Kind::Joystick;
        a.name = w[3];
    } else if (verb == "joystick-end") {
        if (n != 1) {
            return "expected 'joystick-end NAME'";
        }
        a.kind = Kind::JoystickEnd;
        a.name = w[3];
    } else if (verb == "dump") {
        if (n != 1) {
            return "expected 'dump FILE'";
        }
        a.kind = Kind::Dump;
        a.name = w[3];
    } else if (verb == "quit") {
        if (n != 0) {
            return "'quit' takes no arguments";
        }
        a.kind = Kind::Quit;
    } else {
        return "unknown action '" + verb + "'";
    }
    return {};
}

} // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        ScriptAction a;
        a.line = lineNo;
        std::string reason;
        if (w.size() < 3 || w[0] != "at" || !number(w[1], a.frame) || a.frame < 0) {
            reason = "expected 'at FRAME ACTION'";
        } else {
            reason = parseAction(w, a);
        }
        if (!reason.empty()) {
            result.actions.clear();
            result.error = "script line " + std::to_string(lineNo) + ": " + reason;
            return result;
        }
        result.actions.push_back(std::move(a));
    }
    std::stable_sort(
        result.actions.begin(), result.actions.end(),
        [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
    return result;
}

ParsedScript loadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        ParsedScript result;
        result.error = "cannot read the script " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str());
}
