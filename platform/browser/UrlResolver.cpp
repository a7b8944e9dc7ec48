#include "platform/web/UrlResolver.h"

#include <emscripten.h>

#include <cstdlib>

namespace eng {
namespace {

// The browser's own URL parser: null when it refuses either address. The caller frees the text.
// clang-format off
EM_JS(char*, resolveInPage, (const char* base, const char* reference), {
    try {
        return stringToNewUTF8(new URL(UTF8ToString(reference), UTF8ToString(base)).href);
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

std::optional<std::string> resolveWebAddress(const std::string& base, std::string_view reference) {
    const std::string ref(reference);
    char* full = resolveInPage(base.c_str(), ref.c_str());
    if (full == nullptr) {
        return std::nullopt;
    }
    std::string resolved = full;
    std::free(full);
    return resolved;
}

} // namespace eng
