/*
 * Turns objects into promotion buttons: copies a template, sets the picture, empties the caption
 * and makes a press open a link. Each step looks up the component it needs on the button or its
 * children and leaves the button as it is when that is absent.
 */
#include "promo/PromoButton.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace promo_button {

eng::GameObject* copyTemplate(eng::World& world, const eng::Template& prefab,
                              eng::GameObject* parent, int i, const char* owner) {
    if (!prefab) {
        eng::logError(std::string(owner) + ": no button template in the scene");
        return nullptr;
    }
    eng::GameObject* copy = world.instantiate(prefab, eng::Vec3(0.0f), eng::kIdentity, parent);
    if (copy) {
        // Names count from 1, so the copy for entry 0 gets "1" appended.
        copy->setName(copy->name() + std::to_string(i + 1));
    }
    return copy;
}

void showPicture(eng::GameObject& button, const Picture& picture) {
    auto* image = button.getComponent<eng::Image>();
    if (!image || !picture.image) {
        return;
    }
    if (!picture.file.empty()) {
        image->picture = picture.file;
        return;
    }
    // Named after the image itself: one name per decoded picture for the whole run.
    char name[48];
    // The prefix takes 13 characters and a 64-bit pointer usually 18, which fits the buffer.
    // Entries sharing one decoded image get the same name and register it once.
    std::snprintf(name, sizeof name, "memory:promo/%p",
                  static_cast<const void*>(picture.image.get()));
    eng::PictureRegistry& pictures = button.world().services().pictures;
    if (!pictures.contains(name)) {
        pictures.put(name, picture.image);
    }
    image->picture = name;
}

void showPictureAt(eng::GameObject& button, const PictureList& pictures, int i) {
    // A negative i becomes a huge index in the cast and fails the bounds check.
    if (holdsPicture(pictures, static_cast<std::size_t>(i))) {
        showPicture(button, *pictures[static_cast<std::size_t>(i)]);
    }
}

void clearCaption(eng::GameObject& button) {
    for (eng::GameObject* child : button.children()) {
        if (auto* text = child->getComponent<eng::Text>()) {
            text->text = "";
            // Only the first direct child with a text is emptied; deeper ones are not searched.
            return;
        }
    }
}

void opensLink(eng::GameObject& button, std::function<std::string()> link) {
    auto* press = button.getComponent<eng::Button>();
    if (!press) {
        eng::logError("promotion button \"" + button.name() + "\" has no button to press");
        return;
    }
    eng::World& world = button.world();
    // The link is asked for at each press, not now, so it may change after binding. The world is
    // held by reference and must outlive the button's handler.
    press->then([&world, link = std::move(link)] { openLink(world, link()); });
}

void openLink(eng::World& world, const std::string& address) {
    eng::logInfo(address);
    world.services().urls->open(address);
}

} // namespace promo_button
