#include "platform/outside/Settings.h"

#include "platform/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {

void Settings::set(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::string Settings::get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Settings::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        logWarning("settings: cannot read " + file.string() + "; using the defaults");
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        logWarning("settings: " + file.string() + " is not a JSON object; using the defaults");
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            logWarning("settings: '" + key + "' in " + file.string() + " is not a string; ignored");
            continue;
        }
        set(key, value.get<std::string>());
    }
    return true;
}

} // namespace eng
