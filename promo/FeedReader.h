#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The promotion feeds' JSON reader: a text into a tree, a list of entries by name, an entry's
// member as text. A malformed text, a missing list or member, or one of the wrong kind (a
// number where a text belongs) is an error, described in `error`, that ends the loader.
// Nesting deeper than kMaxDepth is refused before parsing, so no feed can exhaust the stack.
class FeedReader {
public:
    static constexpr int kMaxDepth = 32;

    // False with `error` set when the text is not a JSON object within the depth limit.
    bool parse(std::string_view text, std::string& error);

    // The number of entries in the list `name` ("buttons", "interstitial").
    std::optional<std::size_t> count(std::string_view name, std::string& error) const;
    // Member `member` ("image", "filename", "link") of entry i of list `name`, as text.
    std::optional<std::string> text(std::string_view name, std::size_t i, std::string_view member,
                                    std::string& error) const;

    // Whether the text nests arrays and objects deeper than `limit` (strings are skipped).
    static bool nestsDeeperThan(std::string_view text, int limit);

private:
    nlohmann::json root_;
};
