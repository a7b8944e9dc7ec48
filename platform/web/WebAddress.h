#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The scheme of an address in lower case ("https"), or empty when it has none (a relative
// reference such as "pictures/a.png").
std::string addressScheme(std::string_view address);

// An address to request, and whether it may be a file: address. Only addresses the game is
// configured with (the settings) may name files; anything read from a feed may not.
struct RequestAddress {
    std::string address;
    bool allowFile = false;
};

// Resolves a reference read from a feed against the feed's own address. A reference with a
// scheme stays as it is (and is never allowed to be a file); a relative one is resolved against
// the base. Against a file: base (a feed the settings point at) the result may be a file, but
// only inside the feed's own folder: a reference that climbs out of it ("..", an absolute path)
// gives nullopt. Against a web base it is resolved as a browser would.
std::optional<RequestAddress> resolveReference(const RequestAddress& base,
                                               std::string_view reference);

// The file a file: address names: "file:rel/path" under the assets folder, "file:///abs/path"
// (or file://localhost/abs/path) as it is; nullopt for any other host or a malformed address.
std::optional<std::filesystem::path> fileAddressPath(std::string_view address,
                                                     const std::filesystem::path& assetsDir);

} // namespace eng
