#pragma once

#include <string_view>

namespace eng::data_folder {

// The log's file in the data folder. Earlier logs kept beside it carry this name with a suffix
// (kolvaran.log.1), so every name that begins with it belongs to the log.
inline constexpr std::string_view kLogFile = "kolvaran.log";

// What the game keeps under that plain file name in its data folder: "the progress store" (the
// database and the files SQLite keeps beside it), "the log file" (the log and its earlier
// files) or "the navigation cache"; empty for any other name. Letter case is ignored, so a
// file system that ignores it cannot map a differently spelt name onto one of them.
std::string_view ownFileNamed(std::string_view name);

} // namespace eng::data_folder
