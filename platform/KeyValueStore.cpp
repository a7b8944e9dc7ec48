/*
 * Keeps integers in a vector sorted by key, so reads and writes both find their place by binary
 * search.
 */
#include "platform/KeyValueStore.h"

#include <algorithm>

namespace eng {

std::optional<int> MemoryStore::getInt(std::string_view key) const {
    auto it =
        std::lower_bound(values_.begin(), values_.end(), key,
                         [](const auto& entry, std::string_view k) { return entry.first < k; });
    if (it != values_.end() && it->first == key) {
        return it->second;
    }
    return std::nullopt;
}

void MemoryStore::setInt(std::string_view key, int value) {
    auto it =
        std::lower_bound(values_.begin(), values_.end(), key,
                         [](const auto& entry, std::string_view k) { return entry.first < k; });
    if (it != values_.end() && it->first == key) {
        it->second = value;
    } else {
        // The search stopped at the first larger key or the end, so inserting here keeps the
        // order: "b" lands between "a" and "c".
        values_.insert(it, {std::string(key), value});
    }
}

} // namespace eng
