#pragma once

#include "platform/image/RgbaImage.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// Pictures held in memory under a name, which the user interface draws like a picture file:
// a picture decoded from the web that no file holds. The renderer asks here before it looks
// for a file of that name. A name stands for one picture for the whole run (`put` under a
// name already taken is refused), so the renderer never has to notice a change.
class PictureRegistry {
public:
    // False (and nothing changes) when the name is taken or the image is not valid().
    bool put(std::string name, std::shared_ptr<const RgbaImage> image);
    // The picture of that name, or null.
    const RgbaImage* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::shared_ptr<const RgbaImage>, Hash, std::equal_to<>>
        pictures_;
};

} // namespace eng
