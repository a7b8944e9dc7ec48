/*
 * Reads a tab-separated table of spoken lines and keeps the rows of one mission, grouped by
 * picture. Each row is split, checked and only then filtered by mission, and what is left becomes
 * a clip name with its words.
 */
#include "scenes/StoryLines.h"

#include "frontend/NumberSuffix.h"
#include "platform/Log.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int kMostPictures = 8;
constexpr int kMostLines = 8;

// "3" → 3; anything but a small positive number → nothing.
std::optional<int> smallNumber(const std::string& field, int most) {
    const std::optional<int> n = numberAfter(field, 0);
    if (!n || *n < 1 || *n > most) {
        return std::nullopt;
    }
    return n;
}

} // namespace

std::vector<StoryPictureLines> loadStoryLines(const std::filesystem::path& file, int mission) {
    std::vector<StoryPictureLines> pictures;
    std::ifstream in(file);
    if (!in) {
        eng::logWarning("story lines: cannot read " + file.string() + "; the story has no words");
        return pictures;
    }
    std::string row;
    int rowNumber = 0;
    while (std::getline(in, row)) {
        // Skipped rows count too, so a warning's number matches the file's.
        ++rowNumber;
        if (row.empty() || row.front() == '#') {
            continue;
        }
        std::istringstream fields(row);
        std::string m, p, l, text;
        std::getline(fields, m, '\t');
        std::getline(fields, p, '\t');
        std::getline(fields, l, '\t');
        // No tab delimiter here: the text keeps any tabs of its own.
        std::getline(fields, text);
        const auto missionNo = smallNumber(m, 99);
        const auto picture = smallNumber(p, kMostPictures);
        const auto line = smallNumber(l, kMostLines);
        // Checked before the mission is compared, so a bad row is reported whichever story loads.
        if (!missionNo || !picture || !line || text.empty()) {
            eng::logWarning("story lines: " + file.filename().string() + " line " +
                            std::to_string(rowNumber) + " is not mission, picture, line, text");
            continue;
        }
        if (*missionNo != mission) {
            continue;
        }
        // A first row for picture 3 makes three entries, two of them still empty.
        if (static_cast<int>(pictures.size()) < *picture) {
            pictures.resize(static_cast<std::size_t>(*picture));
        }
        // Rows keep the file's order: the line number only goes into the clip name, as in
        // "story2_1_3".
        pictures[static_cast<std::size_t>(*picture - 1)].push_back(
            {"story" + std::to_string(*missionNo) + "_" + std::to_string(*picture) + "_" +
                 std::to_string(*line),
             text});
    }
    return pictures;
}
