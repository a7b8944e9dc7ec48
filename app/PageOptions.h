#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The page's address carries the options of a run in the browser as its query string, the same
// options the command line takes (docs/web.md): `?autoplay=1&frames=900&dump=1&script=...`.
// A flag takes 1 (or nothing) for on and 0 for off; `pref`, `set` and `setting` repeat; `script`
// is the input script's own text, percent-encoded; `dump=1` writes the final state dump, which
// the page then posts to its server; `report-frames=1` keeps each frame's time. The options
// that name a file or shape the window (data-dir, settings, width, ...) are the page's own and
// are refused.
struct PageFiles {
    std::filesystem::path script; // where the page writes the script's text
    std::filesystem::path dump;
    std::filesystem::path frameReport;
};

struct PageArguments {
    std::vector<std::string> args; // the command line these options make, for parseOptions
    std::string scriptText;        // to be written to PageFiles::script when `args` names it
    bool postsDump = false;
    bool reportsFrames = false;
    bool namesPlatform = false; // the query chose the platform; the page's default stays out
    std::string error;          // non-empty: the one-line reason the query was refused
};

PageArguments pageArguments(std::string_view query, const PageFiles& files);

// `%41+b` as `A b`; false on a broken escape.
bool percentDecode(std::string_view text, std::string& out);
