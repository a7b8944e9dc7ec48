/*
 * Runs one coroutine through a feed's entries in order, trying each source of a picture only while
 * the ones before it have left `image` null. It may be suspended while it waits for another
 * loader, a request or a decode, so the container is looked up again before a picture is put into
 * it. The picture goes in before the entry's link is read, and so stays there even when the rest
 * of the entry fails. An early return leaves the completion flag as it was.
 */
#include "promo/EntryLoader.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/image/PictureWorker.h"
#include "platform/web/WebClient.h"
#include "promo/FeedReader.h"
#include "promo/PictureCache.h"
#include "promo/PictureCodec.h"
#include "promo/PictureShare.h"

#include <algorithm>
#include <system_error>

namespace {

void feedError(const std::string& error) {
    eng::logWarning("promotion feed: " + error);
}

} // namespace

// The text and the load description are taken by value, so they live in the coroutine's own frame
// across its waits. `world` is only a reference and has to outlive the loader.
template <class Record>
eng::Task loadEntries(eng::World& world, std::string json, EntryLoad<Record> load) {
    FeedReader reader;
    std::string error;
    if (!reader.parse(json, error)) {
        feedError(error);
        co_return;
    }
    const auto entries = reader.count(load.list, error);
    if (!entries) {
        feedError(error);
        co_return;
    }
    // A list of 40 entries gives n = 16, while the count reported to the component is the full 40.
    const std::size_t n = std::min(*entries, kMaxEntriesPerList);
    *load.count = static_cast<float>(*entries);
    // Tested after the count is written, so a finished loader that is started again still
    // refreshes the count but binds nothing twice.
    if (*load.completed) {
        co_return;
    }
    if (*entries > kMaxEntriesPerList) {
        feedError("the \"" + std::string(load.list) + "\" list has " + std::to_string(*entries) +
                  " entries; only the first " + std::to_string(kMaxEntriesPerList) + " are taken");
    }
    const std::filesystem::path dataDir = world.services().dataDir;
    eng::PictureWorker& worker = eng::PictureWorker::of(world);
    PictureShare& share = PictureShare::of(world);
    for (std::size_t i = 0; i < n; ++i) {
        Record record;
        PictureList* pictures = load.pictures();
        if (pictures == nullptr) {
            eng::logError("promotion pictures: no picture container is registered");
            co_return;
        }
        // When the container already has a picture at this position the whole search is skipped;
        // `record.image` then stays empty, and the entry goes straight on to its link.
        if (!holdsPicture(*pictures, i)) {
            const auto filename = reader.text(load.list, i, "filename", error);
            if (!filename) {
                feedError(error);
                co_return;
            }
            const auto path = picture_cache::cachePath(dataDir, *filename);
            // An entry that names no file is known by its address, read here as the download
            // would read it.
            std::optional<eng::RequestAddress> resolved;
            const auto resolveAddress = [&]() -> bool {
                const auto address = reader.text(load.list, i, "image", error);
                if (!address) {
                    feedError(error);
                    return false;
                }
                resolved = eng::resolveReference(load.feed, *address);
                if (!resolved) {
                    eng::logInfo(std::string(load.failurePrefix) +
                                 "picture address refused: " + address->substr(0, 200));
                    return false;
                }
                return true;
            };
            // With a file name the address is left unread until a download proves necessary, so a
            // stored picture needs no "image" member in the feed.
            if (!path && !resolveAddress()) {
                co_return;
            }
            // Just one of the two arguments is filled: the stored file's path where there is one,
            // else the resolved address.
            const std::string key =
                PictureShare::keyOf(path ? path->string() : "", path ? "" : resolved->address);

            std::shared_ptr<const eng::RgbaImage> image;
            bool stored = false;
            // Another loader may be at work on the same picture, so this one waits for its result
            // instead of fetching it twice. If that work ended without an image, `image` stays
            // null and this loader makes its own attempt below.
            if (const auto shared = share.find(key)) {
                if (!shared->isDone()) {
                    co_await shared;
                }
                image = shared->image;
                stored = shared->stored;
                if (stored) {
                    eng::logInfo("Loading from the device" + dataDir.string());
                }
            }
            if (!image) {
                // Claimed before the first wait of this branch, so a loader that comes to the same
                // key in the meantime can find the work under way.
                PictureShare::Claim claim = share.claim(key);
                std::error_code ignored;
                // The overload with an error code does not throw; a path that cannot be examined
                // counts as absent, and the picture is downloaded.
                if (path && std::filesystem::exists(*path, ignored)) {
                    eng::logInfo("Loading from the device" + dataDir.string());
                    std::string why;
                    if (auto bytes = picture_cache::read(*path, why)) {
                        auto job = worker.decode(std::move(*bytes), picture_codec::decoder());
                        if (!job->isDone()) {
                            co_await job;
                        }
                        if (auto decoded = job->takeImage()) {
                            image = std::make_shared<const eng::RgbaImage>(std::move(*decoded));
                        } else {
                            why = job->error();
                        }
                    }
                    if (!image) {
                        // A damaged file would otherwise stand for the picture for ever.
                        eng::logWarning("stored promotion picture unreadable (" + why +
                                        "), downloading it again: " + path->string());
                    }
                    // A file that was read and decoded is already on the device, so it is not
                    // encoded and written again.
                    stored = image != nullptr;
                }
                if (!image) {
                    // `resolved` is already set for an entry without a path; one whose stored file
                    // was absent or unreadable gets its address here.
                    if (!resolved && !resolveAddress()) {
                        co_return;
                    }
                    auto request = eng::WebClient::of(world).get(
                        resolved->address, eng::WebContent::PictureBytes, resolved->allowFile);
                    co_await request;
                    if (!request->error().empty()) {
                        eng::logInfo(std::string(load.failurePrefix) + request->error());
                        co_return;
                    }
                    auto job =
                        worker.decode(std::move(request->receiving()), picture_codec::decoder());
                    // Lets go of the request before the wait for the decoder, as its bytes have
                    // been moved into the job and nothing below needs it.
                    request.reset();
                    if (!job->isDone()) {
                        co_await job;
                    }
                    auto decoded = job->takeImage();
                    if (!decoded) {
                        eng::logInfo(std::string(load.failurePrefix) +
                                     "the picture cannot be decoded: " + job->error());
                        co_return;
                    }
                    image = std::make_shared<const eng::RgbaImage>(std::move(*decoded));
                    eng::logInfo(load.webLogText);
                    if (path) {
                        // What is stored is the decoded image encoded anew, not the bytes
                        // received. If encoding or writing fails, the picture is still shown and
                        // only `stored` stays false.
                        const auto jpeg = picture_codec::encodeJpeg(*image);
                        if (jpeg.empty()) {
                            eng::logWarning("promotion picture cannot be encoded: " +
                                            path->string());
                        } else {
                            stored = picture_cache::write(*path, jpeg);
                        }
                    }
                }
                // Hands the image and its stored state to the loaders waiting on this key, which
                // read both once their wait ends.
                claim.finish(image, stored);
                // The drawing side finds it under its file's name and never opens the file.
                if (stored) {
                    world.services().pictures.put(path->string(), image);
                }
            }
            record.image = image;
            pictures = load.pictures();
            if (pictures == nullptr) {
                eng::logError("promotion pictures: no picture container is registered");
                co_return;
            }
            // `stored` implies a path here: it is set only where `path` was checked, or comes from
            // a loader that shared the same path as its key.
            storePicture(*pictures, i, Picture::whole(image, stored ? path->string() : ""));
            if (load.logsContainerLength) {
                eng::logInfo("Image Containder has reached" + std::to_string(pictures->size()));
            }
        }
        const auto link = reader.text(load.list, i, "link", error);
        if (!link) {
            feedError(error);
            co_return;
        }
        record.link = *link;
        // Placed in the list before its binding step, so the button can hold on to it; taken
        // out again when the step ends the loader, as if never added.
        Record& kept = load.records->emplace_back(std::move(record));
        // A step that returns false takes only its record back; the picture stored above stays in
        // the container.
        if (load.bindingStep && !load.bindingStep(static_cast<int>(i), kept)) {
            load.records->pop_back();
            co_return;
        }
        // Set only after the last entry's binding step has passed. With an empty list the loop
        // never runs, so the flag stays unset and n - 1 is never computed.
        if (i == n - 1) {
            *load.completed = true;
            eng::logInfo("Initialized.");
        }
        if (load.logsGamesLinks) {
            eng::logInfo("Games Links" + load.records->back().link);
        }
    }
}

// The template's body is in this source file, so other files can link only to the record types
// instantiated here.
template eng::Task loadEntries<parseJSON>(eng::World&, std::string, EntryLoad<parseJSON>);
template eng::Task loadEntries<parseAds>(eng::World&, std::string, EntryLoad<parseAds>);
