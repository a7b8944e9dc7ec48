#pragma once

#include <optional>
#include <string>

namespace eng {

// A font file, the face in it and the family it was found under.
struct FontFile {
    std::string file;
    int index = 0;
    std::string family;
};

// Readies the system's font lookup (its configuration); false when it cannot be read.
bool startFontMatching();

// The system's font for a request (a family name, or a pattern such as
// "sans-serif:lang=zh-cn"); with `exact`, only a font of that very family (the lookup otherwise
// answers every request with its closest font).
std::optional<FontFile> matchFont(const std::string& request, bool exact);

} // namespace eng
