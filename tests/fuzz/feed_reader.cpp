// Feeds the promotion feed reader any bytes: parse, every list and member, the cache's file
// name rule and the resolution of picture addresses, as a loader would go through them.
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PrintableText.h"
#include "platform/web/WebAddress.h"
#include "promo/FeedReader.h"
#include "promo/PictureCache.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FeedReader reader;
    std::string error;
    if (!reader.parse(text, error)) {
        return 0;
    }
    for (const char* list : {"buttons", "interstitial"}) {
        const auto count = reader.count(list, error);
        for (std::size_t i = 0; count && i < *count && i < 64; ++i) {
            if (const auto name = reader.text(list, i, "filename", error)) {
                if (const auto path = picture_cache::cachePath("/data", *name)) {
                    const std::string plain = path->filename().string();
                    if (path->parent_path() != "/data" || plain.empty() || plain[0] == '.' ||
                        !eng::data_folder::ownFileNamed(plain).empty() ||
                        !eng::isPrintable(plain)) {
                        __builtin_trap(); // a feed named a file it must not
                    }
                }
            }
            if (const auto image = reader.text(list, i, "image", error)) {
                eng::resolveReference({"http://127.0.0.1:1/feeds/games.json"}, *image);
                const auto local = eng::resolveReference({"file:feed/games.json", true}, *image);
                if (local && local->allowFile) {
                    for (const auto& part : std::filesystem::path(local->address.substr(5))) {
                        if (part == "..") {
                            __builtin_trap(); // a feed climbed out of its folder
                        }
                    }
                }
            }
            reader.text(list, i, "link", error);
        }
    }
    return 0;
}
