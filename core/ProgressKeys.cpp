/*
 * Builds each change to the stored integers from a plain get and a plain set: a sum, a raise or a
 * purchase reads the current value, decides, and writes at once.
 */
#include "core/ProgressKeys.h"

#include "core/Saturate.h"
#include "platform/KeyValueStore.h"

namespace progress {

std::string bestTimeKey(int level) {
    return "BestTime" + std::to_string(level);
}

int read(const eng::KeyValueStore& store, std::string_view key) {
    return store.getInt(key, 0);
}

void write(eng::KeyValueStore& store, std::string_view key, int value) {
    store.setInt(key, value);
}

void add(eng::KeyValueStore& store, std::string_view key, int amount) {
    // Summed in 64 bits first, so 2147483647 plus 5 stays at 2147483647 instead of wrapping.
    store.setInt(key, saturate(std::int64_t{read(store, key)} + amount));
}

void raiseTo(eng::KeyValueStore& store, std::string_view key, int value) {
    if (read(store, key) < value) {
        store.setInt(key, value);
    }
}

bool bought(const eng::KeyValueStore& store, std::string_view key) {
    return read(store, key) == 1;
}

bool buy(eng::KeyValueStore& store, std::string_view key, int price) {
    if (bought(store, key) || read(store, CashPref) < price) {
        return false;
    }
    // With cash 130 and price 100 this leaves the flag at 1 and cash at 30.
    write(store, key, 1);
    add(store, CashPref, -price);
    return true;
}

} // namespace progress
