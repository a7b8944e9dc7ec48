/*
 * Asks fontconfig for the font file behind a family name or pattern. Since fontconfig answers with
 * its nearest font even when the family is not installed, an exact request is checked against the
 * family names of the answer.
 */
#include "platform/ui/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

// Ignores case; names of different length are unequal. The casts matter because tolower is
// undefined for negative char values.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

bool startFontMatching() {
    return FcInit();
}

std::optional<FontFile> matchFont(const std::string& request, bool exact) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request.c_str()));
    if (!pattern) {
        return std::nullopt;
    }
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) {
        return std::nullopt;
    }
    std::optional<FontFile> out;
    FcChar8* family = nullptr;
    bool familyMatches = !exact;
    std::string firstFamily;
    // A font can list several family names, for instance one per language. The name equal to the
    // request is reported, otherwise the first.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string name = reinterpret_cast<const char*>(family);
        if (i == 0) {
            firstFamily = name;
        }
        if (sameName(name, request)) {
            familyMatches = true;
            firstFamily = name;
        }
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (familyMatches && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The strings belong to the found pattern, so they are copied before it is destroyed.
        out = FontFile{reinterpret_cast<const char*>(file), index, firstFamily};
    }
    FcPatternDestroy(found);
    return out;
}

} // namespace eng
