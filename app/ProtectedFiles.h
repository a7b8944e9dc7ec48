#pragma once

#include <filesystem>
#include <string>

namespace eng {
struct Services;
}

// The files that a state dump or a screenshot must never replace: the progress store with the
// files SQLite keeps beside it and the open log file with its previous one, compared by what
// the path names on disk, so a link, a hard link or another spelling of the same path is caught
// too; and every other file the game keeps in its data folder (eng::data_folder::ownFileNamed)
// by its name there.
// Returns what `target` is ("the progress store ..."), or an empty string when it is none.
std::string protectedFileAt(const eng::Services& services, const std::filesystem::path& target);
