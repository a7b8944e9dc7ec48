#include "promo/EntryLoader.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/web/WebClient.h"
#include "promo/FeedReader.h"
#include "promo/PictureCache.h"
#include "promo/PictureCodec.h"

#include <system_error>

namespace {

void feedError(const std::string& error) {
    eng::logWarning("promotion feed: " + error);
}

// The stored picture at path, or null (logged) when the file does not decode.
std::shared_ptr<const eng::RgbaImage> readStored(const std::filesystem::path& path) {
    std::string error = "the file cannot be read";
    std::optional<eng::RgbaImage> image;
    if (const auto bytes = picture_cache::read(path)) {
        image = picture_codec::decode(*bytes, error);
    }
    if (!image) {
        // A damaged file would otherwise stand for the picture for ever.
        eng::logWarning("stored promotion picture unreadable (" + error +
                        "), downloading it again: " + path.string());
        return nullptr;
    }
    return std::make_shared<const eng::RgbaImage>(std::move(*image));
}

} // namespace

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
    const std::size_t n = *entries;
    *load.count = static_cast<float>(n);
    if (*load.completed) {
        co_return;
    }
    const std::filesystem::path dataDir = world.services().dataDir;
    for (std::size_t i = 0; i < n; ++i) {
        Record record;
        PictureList* pictures = load.pictures();
        if (pictures == nullptr) {
            eng::logError("promotion pictures: no picture container is registered");
            co_return;
        }
        if (!holdsPicture(*pictures, i)) {
            const auto filename = reader.text(load.list, i, "filename", error);
            if (!filename) {
                feedError(error);
                co_return;
            }
            const auto path = picture_cache::cachePath(dataDir, *filename);
            std::error_code ignored;
            std::shared_ptr<const eng::RgbaImage> image;
            bool stored = false;
            if (path && std::filesystem::exists(*path, ignored)) {
                eng::logInfo("Loading from the device" + dataDir.string());
                image = readStored(*path);
                stored = image != nullptr;
            }
            if (!image) {
                const auto address = reader.text(load.list, i, "image", error);
                if (!address) {
                    feedError(error);
                    co_return;
                }
                const auto resolved = eng::resolveReference(load.feed, *address);
                if (!resolved) {
                    eng::logInfo(std::string(load.failurePrefix) +
                                 "picture address refused: " + address->substr(0, 200));
                    co_return;
                }
                auto request = eng::WebClient::of(world).get(
                    resolved->address, eng::WebContent::Picture, resolved->allowFile);
                co_await request;
                if (!request->error().empty() || !request->image()) {
                    eng::logInfo(std::string(load.failurePrefix) + request->error());
                    co_return;
                }
                image = std::make_shared<const eng::RgbaImage>(*request->image());
                record.image = image;
                eng::logInfo(load.webLogText);
                if (path) {
                    const auto jpeg = picture_codec::encodeJpeg(*image);
                    if (jpeg.empty()) {
                        eng::logWarning("promotion picture cannot be encoded: " + path->string());
                    } else {
                        stored = picture_cache::write(*path, jpeg);
                    }
                }
            } else {
                record.image = image;
            }
            pictures = load.pictures();
            if (pictures == nullptr) {
                eng::logError("promotion pictures: no picture container is registered");
                co_return;
            }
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
        if (load.bindingStep && !load.bindingStep(static_cast<int>(i), kept)) {
            load.records->pop_back();
            co_return;
        }
        if (i == n - 1) {
            *load.completed = true;
            eng::logInfo("Initialized.");
        }
        if (load.logsGamesLinks) {
            eng::logInfo("Games Links" + load.records->back().link);
        }
    }
}

template eng::Task loadEntries<parseJSON>(eng::World&, std::string, EntryLoad<parseJSON>);
template eng::Task loadEntries<parseAds>(eng::World&, std::string, EntryLoad<parseAds>);
