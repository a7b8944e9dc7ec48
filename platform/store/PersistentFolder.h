#pragma once

#include <filesystem>

namespace eng::persistent_folder {

// The folder a browser page keeps its progress in. A page's files live in memory: this folder
// is mounted over the browser's IndexedDB, filled from it before the game starts (the page's
// start-up does that, since it must finish before the store opens) and copied back to it after
// each write.
inline const std::filesystem::path kBrowserFolder = "/persistent";

// True where files outlast the process only once copied out (a browser page); false on the
// desktop, where a write in the operating system's hands is kept.
bool copiedOut();
// Starts copying the folder's files out and returns at once. A copy asked for while one runs
// follows it, so every write that completed before the call is in a copy that starts after it;
// asks made during a run are merged into that one follow-up. Does nothing on the desktop.
void copyOut();

} // namespace eng::persistent_folder
