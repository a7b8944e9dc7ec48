/*
 * Stores and looks up pictures by name; entries are never replaced or removed, so a pointer from
 * `find` stays good while the registry holds them.
 */
#include "platform/image/PictureRegistry.h"

namespace eng {

bool PictureRegistry::put(std::string name, std::shared_ptr<const RgbaImage> image) {
    if (!image || !image->valid() || pictures_.contains(name)) {
        return false;
    }
    pictures_.emplace(std::move(name), std::move(image));
    return true;
}

const RgbaImage* PictureRegistry::find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second.get();
}

} // namespace eng
