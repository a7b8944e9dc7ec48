#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

// Addresses and identifiers the game is configured with (the maker's pages, feed addresses,
// the share application id): defaults set by the game, then a settings file, then the command
// line, each overriding the one before.
class Settings {
public:
    void set(std::string_view key, std::string value);
    // The value under key, or an empty string when nothing set it.
    std::string get(std::string_view key) const;
    bool has(std::string_view key) const;

    // A JSON object of strings. A file that cannot be read or parsed, or an entry that is not
    // a string, gets one log line and changes nothing else; false when the file was unusable.
    bool loadFile(const std::filesystem::path& file);

    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace eng
