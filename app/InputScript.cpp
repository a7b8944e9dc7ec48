/*
 * Turns the text of an input script into a list of actions ordered by frame, or into one error
 * that names the first bad line. parseScript goes over the text twice, once to count the lines
 * with words and once to parse them; each line is cut into words, its frame is read, and
 * parseAction checks the rest by verb. The words are views into the script's text, so names are
 * copied into the action before it is kept. loadScript only adds reading the file under a size
 * bound.
 */
#include "app/InputScript.h"

#include "platform/FileBytes.h"
#include "platform/FromChars.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Words = std::vector<std::string_view>;

// The carriage return counts as space, so a file with Windows line ends leaves no stray character
// on a line's last word.
constexpr std::string_view kSpace = " \t\r\v\f";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The words of a line, without its comment; `out` keeps its room from line to line.
void splitWords(std::string_view line, Words& out) {
    out.clear();
    line = line.substr(0, line.find('#'));
    for (std::size_t start = line.find_first_not_of(kSpace); start != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(kSpace, start), line.size());
        out.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kSpace, end);
    }
}

// Calls `each` with every line and its number from 1.
template <class Each> void forEachLine(std::string_view text, Each&& each) {
    int lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        // A false from `each` ends the walk, which is how parseScript stops at its first bad line.
        if (!each(text.substr(0, end), ++lineNo)) {
            return;
        }
        // A last line without a newline has end equal to the size, and end + 1 would remove more
        // than is left. A newline at the very end of the text starts no further line.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// The whole word has to be the number: the parse must stop exactly at its end, so "12x" is
// refused, as is an empty word.
template <class T> bool number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = eng::fromChars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

// Reads X and Y; returns the reason it failed (`usage` for a word that is no number), or empty.
// "nan" and "inf" parse as numbers but point nowhere (a NaN axis passes every range check and
// would reach the robot's movement), so only finite ones are taken.
std::string coordinates(std::string_view x, std::string_view y, ScriptAction& a,
                        const std::string& usage) {
    for (const auto& [word, out] : {std::pair{x, &a.x}, std::pair{y, &a.y}}) {
        if (!number(word, *out)) {
            return usage;
        }
        if (!std::isfinite(*out)) {
            return "'" + std::string(word) + "' is not a finite number";
        }
    }
    return {};
}

// Parses the words after "at FRAME"; returns the reason it failed, or empty.
std::string parseAction(const Words& w, ScriptAction& a) {
    using Kind = ScriptAction::Kind;
    // The caller has checked that there are at least three words. For "at 30 key down NAME" w has
    // 5, so n is 2 and the arguments are w[3] and w[4]; each branch checks n before it reads them.
    const std::string_view verb = w[2];
    const std::size_t n = w.size() - 3; // arguments after the verb
    if (verb == "key") {
        if (n != 2 || (w[3] != "down" && w[3] != "up")) {
            return "expected 'key down|up NAME'";
        }
        auto key = eng::keyFromName(w[4]);
        if (!key) {
            return "unknown key '" + std::string(w[4]) + "'";
        }
        a.kind = Kind::Key;
        a.down = w[3] == "down";
        a.key = *key;
    } else if (verb == "click" || verb == "tap") {
        if (n != 1) {
            return "expected '" + std::string(verb) + " NAME'";
        }
        a.kind = verb == "click" ? Kind::Click : Kind::Tap;
        a.name = std::string(w[3]);
    } else if (verb == "pointer") {
        const std::string usage = "expected 'pointer X Y down|up|move'";
        if (n != 3) {
            return usage;
        }
        if (std::string why = coordinates(w[3], w[4], a, usage); !why.empty()) {
            return why;
        }
        if (w[5] == "down") {
            a.phase = eng::PointerPhase::Down;
        } else if (w[5] == "up") {
            a.phase = eng::PointerPhase::Up;
        } else if (w[5] == "move") {
            a.phase = eng::PointerPhase::Move;
        } else {
            return usage;
        }
        a.kind = Kind::Pointer;
    } else if (verb == "joystick") {
        const std::string usage = "expected 'joystick NAME X Y'";
        if (n != 3) {
            return usage;
        }
        if (std::string why = coordinates(w[4], w[5], a, usage); !why.empty()) {
            return why;
        }
        if (a.x < -1.0f || a.x > 1.0f || a.y < -1.0f || a.y > 1.0f) {
            return "joystick axes lie between -1 and 1";
        }
        a.kind = Kind::Joystick;
        a.name = std::string(w[3]);
    } else if (verb == "joystick-end") {
        if (n != 1) {
            return "expected 'joystick-end NAME'";
        }
        a.kind = Kind::JoystickEnd;
        a.name = std::string(w[3]);
    } else if (verb == "dump") {
        if (n != 1) {
            return "expected 'dump FILE'";
        }
        a.kind = Kind::Dump;
        a.name = std::string(w[3]);
    } else if (verb == "quit") {
        if (n != 0) {
            return "'quit' takes no arguments";
        }
        a.kind = Kind::Quit;
    } else {
        return "unknown action '" + std::string(verb) + "'";
    }
    return {};
}

} // namespace

ParsedScript parseScript(std::string_view text) {
    ParsedScript result;
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // Room for exactly the lines that hold an action, so a long script takes no spare room.
    std::size_t actionLines = 0;
    Words w;
    forEachLine(text, [&](std::string_view line, int) {
        splitWords(line, w);
        actionLines += w.empty() ? 0 : 1;
        return true;
    });
    result.actions.reserve(actionLines);
    forEachLine(text, [&](std::string_view line, int lineNo) {
        splitWords(line, w);
        if (w.empty()) {
            return true;
        }
        ScriptAction a;
        a.line = lineNo;
        std::string reason;
        // The order of the tests matters: w[1] is read only once three words are known to be
        // there. A line such as "at 5" has two and gets the general message, while "at 5 jump"
        // reaches parseAction and gets its reason there.
        if (w.size() < 3 || w[0] != "at" || !number(w[1], a.frame) || a.frame < 0) {
            reason = "expected 'at FRAME ACTION'";
        } else {
            reason = parseAction(w, a);
        }
        if (!reason.empty()) {
            result.error = "script line " + std::to_string(lineNo) + ": " + reason;
            return false;
        }
        result.actions.push_back(std::move(a));
        return true;
    });
    if (!result.error.empty()) {
        // A refused script yields no actions at all, not the ones before the bad line.
        result.actions = {};
        return result;
    }
    // Scripts are mostly written in frame order; sorting one that is needs no room of its own.
    const auto byFrame = [](const ScriptAction& a, const ScriptAction& b) {
        return a.frame < b.frame;
    };
    if (!std::is_sorted(result.actions.begin(), result.actions.end(), byFrame)) {
        // The sort has to be stable to keep line order within a frame: click A at 10, click B at 5
        // and click C at 10 become B, A, C.
        std::stable_sort(result.actions.begin(), result.actions.end(), byFrame);
    }
    return result;
}

ParsedScript loadScript(const std::filesystem::path& file) {
    ParsedScript result;
    auto refuse = [&](const std::string& why) {
        result.error = "cannot read the script " + file.string() + " (" + why + ")";
        return result;
    };
    std::string text, why;
    if (!eng::readFileText(file, text, why, kMaxScriptBytes)) {
        return refuse(why);
    }
    // Told apart from a failed read, so the message can name the bound: 8388608 bytes shifted
    // right by 20 gives the 8 in "8 MiB".
    if (text.size() > kMaxScriptBytes) {
        result.error = "the script " + file.string() + " is larger than " +
                       std::to_string(kMaxScriptBytes >> 20) + " MiB (" +
                       std::to_string(kMaxScriptBytes) + " bytes)";
        return result;
    }
    return parseScript(text);
}
