#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The mission stories' words, kept in assets/story/lines.tsv (tools/make_story_voices.sh voices
// the same file): one line per spoken line, "mission<TAB>picture<TAB>line<TAB>text", '#' lines
// and blank lines skipped. The clip of a line is "story<m>_<p>_<l>".
struct StoryLine {
    std::string clip;
    std::string text;
};
using StoryPictureLines = std::vector<StoryLine>; // the lines of one picture, in order

// The lines of each picture of a mission, pictures in order. A missing or unreadable file, or
// a malformed line, is logged once and gives what could be read (nothing, for a missing file).
std::vector<StoryPictureLines> loadStoryLines(const std::filesystem::path& file, int mission);
