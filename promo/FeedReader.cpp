/*
 * Reads a feed in two steps: `parse` checks the depth and builds the tree, then `count` and `text`
 * look things up in it. Lookups check the kind of each value before using it, so a wrong shape
 * comes back as an empty optional with a message, not as an exception.
 */
#include "promo/FeedReader.h"

bool FeedReader::nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" passes and "[[[" is refused at its third bracket.
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool FeedReader::parse(std::string_view text, std::string& error) {
    if (nestsDeeperThan(text, kMaxDepth)) {
        error = "the feed nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // With exceptions off, malformed text yields a discarded value, which the next check turns
    // into an error.
    root_ = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root_.is_discarded()) {
        error = "the feed is not valid JSON";
        return false;
    }
    if (!root_.is_object()) {
        error = "the feed is not a JSON object";
        return false;
    }
    return true;
}

std::optional<std::size_t> FeedReader::count(std::string_view name, std::string& error) const {
    // Before a successful `parse` the root need not be an object; that is reported as a missing
    // list. An empty list is no error and gives 0.
    const auto it = root_.is_object() ? root_.find(name) : root_.end();
    if (it == root_.end() || !it->is_array()) {
        error = "the feed has no list \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return it->size();
}

std::optional<std::string> FeedReader::text(std::string_view name, std::size_t i,
                                            std::string_view member, std::string& error) const {
    const auto list = root_.is_object() ? root_.find(name) : root_.end();
    // The index is checked here because `operator[]` on a const array does not check it.
    if (list == root_.end() || !list->is_array() || i >= list->size()) {
        error = "the feed has no entry " + std::to_string(i) + " in \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const nlohmann::json& entry = (*list)[i];
    const auto value = entry.is_object() ? entry.find(member) : entry.end();
    if (value == entry.end() || !value->is_string()) {
        error = "entry " + std::to_string(i) + " of \"" + std::string(name) + "\" has no text \"" +
                std::string(member) + "\"";
        return std::nullopt;
    }
    return value->get<std::string>();
}
