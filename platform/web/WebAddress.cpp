/*
 * Decides by scheme what an address or a feed's reference may become. resolveReference passes
 * references with a scheme through with file access off, hands relative ones on a web base to
 * resolveWebAddress, and sends those on a file: base to resolveAgainstFile only when the base
 * itself allows files. fileAddressPath is the separate step that turns a file: address into a path
 * on disk.
 */
#include "platform/web/WebAddress.h"

#include "platform/web/UrlResolver.h"

namespace eng {

namespace {

bool isSchemeChar(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) {
        return letter;
    }
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// A path of a file: address relative to the feed's folder that stays inside it.
bool staysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.is_absolute()) {
        return false;
    }
    // Any ".." part is refused, even one that would end inside the folder: "a/../b.png" fails just
    // as "../b.png" does.
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::optional<RequestAddress> resolveAgainstFile(const RequestAddress& base,
                                                 std::string_view reference) {
    // Relies on the caller having matched the scheme "file", so the address has at least these
    // five characters.
    const std::string_view basePath = std::string_view(base.address).substr(5); // after file:
    if (reference.find('\\') != std::string_view::npos ||
        reference.find('?') != std::string_view::npos ||
        reference.find('#') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path relative(reference);
    if (!staysInside(relative)) {
        return std::nullopt;
    }
    const std::size_t slash = basePath.rfind('/');
    // The folder keeps its trailing slash: base "file:feeds/news.json" with "img/a.png" gives
    // "file:feeds/img/a.png". A base without a slash, "file:news.json", has an empty folder and
    // gives "file:img/a.png".
    const std::string folder = slash == std::string_view::npos
                                   ? std::string()
                                   : std::string(basePath.substr(0, slash + 1));
    return RequestAddress{"file:" + folder + std::string(reference), true};
}

} // namespace

std::string addressScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = address[i];
        // A colon further along a relative path is no scheme: in "pictures/a:b.png" the slash
        // comes first and ends the search with an empty result.
        if (!isSchemeChar(c, i == 0)) {
            return {};
        }
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme;
}

std::optional<RequestAddress> resolveReference(const RequestAddress& base,
                                               std::string_view reference) {
    if (reference.empty()) {
        return std::nullopt;
    }
    if (!addressScheme(reference).empty()) {
        return RequestAddress{std::string(reference), false};
    }
    const std::string baseScheme = addressScheme(base.address);
    if (baseScheme == "file") {
        if (!base.allowFile) {
            return std::nullopt;
        }
        return resolveAgainstFile(base, reference);
    }
    if (baseScheme == "http" || baseScheme == "https") {
        if (auto full = resolveWebAddress(base.address, reference)) {
            return RequestAddress{std::move(*full), false};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> fileAddressPath(std::string_view address,
                                                     const std::filesystem::path& assetsDir) {
    if (addressScheme(address) != "file") {
        return std::nullopt;
    }
    std::string_view rest = address.substr(5);
    // A path handed to the system ends at its first null character, so an address containing one
    // would name a different file than it shows.
    if (rest.find('\0') != std::string_view::npos || rest.empty()) {
        return std::nullopt;
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        if (rest.starts_with("localhost/")) {
            // Nine characters drop the host but keep the slash after it: "localhost/abs/a.png"
            // becomes "/abs/a.png", which the next test needs.
            rest.remove_prefix(9);
        }
        if (!rest.starts_with("/")) {
            return std::nullopt; // another host
        }
        return std::filesystem::path(rest);
    }
    if (rest.starts_with("/")) {
        return std::filesystem::path(rest);
    }
    return assetsDir / std::filesystem::path(rest);
}

} // namespace eng
