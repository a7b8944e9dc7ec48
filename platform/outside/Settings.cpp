/*
 * Keeps named strings in a map and fills it from code or from a JSON file. Both routes end in
 * set(), where a later value replaces an earlier one, so the order of calls decides which source
 * wins. loadFile() reads, parses and checks the top level before it stores anything.
 */
#include "platform/outside/Settings.h"

#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

// "line L, column C" of the byte at 1-based offset `byte` (where the parser stopped).
std::string textPosition(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

void Settings::set(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::string Settings::get(std::string_view key) const {
    const auto it = values_.find(key);
    // A key set to an empty string reads the same as a missing one; has() tells them apart.
    return it == values_.end() ? std::string() : it->second;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Settings::loadFile(const std::filesystem::path& file) {
    std::string text, why;
    if (!readFileText(file, text, why)) {
        logWarning("settings: cannot read " + file.string() + " (" + why + "); using the defaults");
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        logWarning("settings: " + file.string() + " is not valid JSON (syntax error at " +
                   textPosition(text, e.byte) + "); using the defaults");
        return false;
    }
    if (!json.is_object()) {
        logWarning("settings: " + file.string() + " is not a JSON object; using the defaults");
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        // A bad entry costs only itself: the rest still load and the result stays true.
        if (!value.is_string()) {
            logWarning("settings: '" + key + "' in " + file.string() + " is not a string; ignored");
            continue;
        }
        set(key, value.get<std::string>());
    }
    return true;
}

} // namespace eng
