#include "platform/ui/FontMatch.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng {
namespace {

// The one font the page brings along in its file system (preloaded with the assets).
const FontFile kPageFont{"/fonts/wqy-microhei.ttc", 0, "WenQuanYi Micro Hei"};

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool startFontMatching() {
    return true;
}

std::optional<FontFile> matchFont(const std::string& request, bool exact) {
    if (exact && !sameName(request, kPageFont.family)) {
        return std::nullopt;
    }
    return kPageFont;
}

} // namespace eng
