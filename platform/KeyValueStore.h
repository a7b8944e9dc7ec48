#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// The persistent key-value settings store: integers under string keys. A write returns at once
// and is never waited on by the frame.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<int> getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    // Every stored key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, int>> all() const = 0;

    int getInt(std::string_view key, int fallback) const { return getInt(key).value_or(fallback); }
};

// A store that lives only as long as the process (tests, and the fallback when the disk store
// cannot be opened at all).
class MemoryStore final : public KeyValueStore {
public:
    std::optional<int> getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    std::vector<std::pair<std::string, int>> all() const override { return values_; }

private:
    std::vector<std::pair<std::string, int>> values_; // sorted by key
};

} // namespace eng
