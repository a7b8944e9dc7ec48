/*
 * Turns the query of a page's address into the same kind of arguments the command line takes.
 * pageArguments cuts the query into pairs, decodes each key and value, and lets through only the
 * keys in the two tables plus script, dump and report-frames. Those three need files, so their
 * paths come from PageFiles and never from the address. The first bad pair ends the work with an
 * error.
 */
#include "app/PageOptions.h"

#include <algorithm>
#include <array>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Options that are on or off.
// A page always draws with WebGL 2, OpenGL ES 3.0: no `gles` here.
constexpr std::array<std::string_view, 4> kFlags = {"autoplay", "autoplay-campaign",
                                                    "autoplay-keys", "verbose"};
// Options with a value, passed on as they are; the command line checks the values.
constexpr std::array<std::string_view, 8> kValued = {
    "scene", "frames", "dt", "autoplay-casual", "pref", "set", "setting", "platform"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

// 1, empty or true: on; 0 or false: off.
bool flagValue(const std::string& value, bool& on) {
    // A bare "autoplay" and "autoplay=" both arrive as an empty value and so switch the option on.
    if (value.empty() || value == "1" || value == "true") {
        on = true;
        return true;
    }
    if (value == "0" || value == "false") {
        on = false;
        return true;
    }
    return false;
}

} // namespace

bool percentDecode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else {
            // Both digits must lie inside the text, so "%4" at the end is refused. For "%41" the
            // digits are 4 and 1, and 4 * 16 + 1 = 65 is 'A'.
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return false;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

PageArguments pageArguments(std::string_view query, const PageFiles& files) {
    PageArguments result;
    auto fail = [&](std::string reason) {
        // Drops the arguments gathered so far: an error comes with no half-built list.
        result = PageArguments{};
        result.error = std::move(reason);
        return result;
    };
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    bool hasScript = false;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        std::string key, value;
        // Split before decoding, so an escaped & or = stays part of its value. Only the first =
        // divides: "set=LevelSelect=3" gives the key set and the value LevelSelect=3.
        if (!percentDecode(pair.substr(0, eq), key) ||
            !percentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1),
                           value)) {
            return fail("the page's address has a broken %-escape in '" +
                        std::string(pair.substr(0, 60)) + "'");
        }
        bool on = false;
        if (among(kFlags, key)) {
            if (!flagValue(value, on)) {
                return fail(key + " takes 1 or 0, got '" + value + "'");
            }
            // Off adds nothing, and does not take back the same flag switched on earlier in the
            // query.
            if (on) {
                result.args.push_back("--" + key);
            }
        } else if (among(kValued, key)) {
            result.args.push_back("--" + key);
            result.args.push_back(value);
            result.namesPlatform = result.namesPlatform || key == "platform";
        } else if (key == "script") {
            // The text goes with one path, so a second script would have no place of its own.
            if (hasScript) {
                return fail("script is given twice");
            }
            hasScript = true;
            result.scriptText = value;
            result.args.push_back("--script");
            result.args.push_back(files.script.string());
        } else if (key == "dump" || key == "report-frames") {
            if (!flagValue(value, on)) {
                return fail(key + " takes 1 or 0, got '" + value + "'");
            }
            bool& wanted = key == "dump" ? result.postsDump : result.reportsFrames;
            // The option is added once however often it is asked for, and once wanted it stays
            // wanted: "dump=1&dump=0" still dumps.
            if (on && !wanted) {
                result.args.push_back(key == "dump" ? "--dump-state" : "--report-frames");
                result.args.push_back((key == "dump" ? files.dump : files.frameReport).string());
            }
            wanted = wanted || on;
        } else {
            return fail("the page takes no option '" + key.substr(0, 60) + "' (see docs/web.md)");
        }
    }
    return result;
}
