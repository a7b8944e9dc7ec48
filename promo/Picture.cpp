/*
 * Builds pictures that show their whole image and stores them by entry position.
 */
#include "promo/Picture.h"

Picture Picture::whole(std::shared_ptr<const eng::RgbaImage> image, std::string file) {
    Picture p;
    // The size is read before the move below empties image, which must not be null.
    p.rectMax = {static_cast<float>(image->width), static_cast<float>(image->height)};
    p.image = std::move(image);
    p.file = std::move(file);
    return p;
}

bool holdsPicture(const PictureList& list, std::size_t i) {
    return i < list.size() && list[i].has_value();
}

void storePicture(PictureList& list, std::size_t i, Picture picture) {
    if (list.size() <= i) {
        // Storing at 3 in a list of 1 grows it to 4, with 1 and 2 empty.
        list.resize(i + 1);
    }
    list[i] = std::move(picture);
}
