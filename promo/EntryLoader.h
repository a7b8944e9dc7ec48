#pragma once

#include "platform/Task.h"
#include "platform/web/WebAddress.h"
#include "promo/EntryRecords.h"
#include "promo/Picture.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class World;
}

// The most entries a loader takes from one list; the rest are left out with one log line. The
// strip shows about six at a time and the exit panel four; sixteen hold at most 16 pictures
// of 256 kB each (PictureCodec.h) however long a feed is.
constexpr std::size_t kMaxEntriesPerList = 16;

// What tells the three entry loaders apart (the strip's, the interstitial panel's and the exit
// panel's); they share one algorithm, `loadEntries`.
template <class Record> struct EntryLoad {
    const char* list = "buttons";           // the feed's list of entries
    std::function<PictureList*()> pictures; // the container's list; null when none is registered
    const char* webLogText = "Downloading from the web";
    bool logsContainerLength = false; // "Image Containder has reached" after each new picture
    bool logsGamesLinks = false;      // "Games Links" after each entry
    bool* completed = nullptr;        // the completion flag
    float* count = nullptr;
    // The component's record list. A record keeps its place for the component's life, so a
    // bound button may refer to it.
    std::deque<Record>* records = nullptr;
    // The strip's or panel's binding step for entry i, with the entry's record (its link set);
    // false ends the loader there (an exit panel with no button left for the entry).
    std::function<bool(int, Record&)> bindingStep;
    // The feed's own address: relative picture addresses resolve against it.
    eng::RequestAddress feed;
    // How this loader reports a failed download ("Downloading Failed with error", "ERROR: ").
    const char* failurePrefix = "Downloading Failed with error";
    // Held by the loader for as long as it runs, however it ends: its owner tells by a weak
    // reference whether the loader is still at work.
    std::shared_ptr<const void> running;
};

// Parses the feed text, then goes through its first kMaxEntriesPerList entries one at a time:
// the picture from the container, else the one another list already has under the same stored
// file or address (PictureShare), else from the stored file, else downloaded (and stored as
// JPEG). Pictures are decoded off the frame (eng::PictureWorker) and scaled down to the size
// they are shown at. Then the link, the binding step and the record. It stops at the first
// error in the feed and at a picture that cannot be had (logged; nothing stored), so a later
// build retries from that position.
template <class Record>
eng::Task loadEntries(eng::World& world, std::string json, EntryLoad<Record> load);
