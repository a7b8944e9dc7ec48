#pragma once

#include "platform/Math.h"
#include "platform/image/RgbaImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A promotion picture as the containers keep it for the run: the decoded image, the rectangle
// of it that is shown (the whole image) and the pivot, at the lower-left corner.
struct Picture {
    std::shared_ptr<const eng::RgbaImage> image;
    eng::Vec2 rectMin{0.0f, 0.0f};
    eng::Vec2 rectMax{0.0f, 0.0f};
    eng::Vec2 pivot{0.0f, 0.0f};
    // The stored file the picture came from or was written to, which a user-interface image
    // names to draw it; empty when the entry's file name names no file.
    std::string file;

    static Picture whole(std::shared_ptr<const eng::RgbaImage> image, std::string file);
};

// Pictures by entry position; a position can be empty while a later one is filled.
using PictureList = std::vector<std::optional<Picture>>;

// Whether the list holds a picture at position i.
bool holdsPicture(const PictureList& list, std::size_t i);
// Stores at position i: appended when the list holds exactly i, else in place of what is there.
void storePicture(PictureList& list, std::size_t i, Picture picture);
