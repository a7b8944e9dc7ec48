#pragma once

#include "platform/GameObject.h"
#include "platform/World.h"
#include "promo/Picture.h"

#include <functional>
#include <string>

// What the strip's and the panels' binding steps do to a game's button.
namespace promo_button {

// A copy of the template under `parent`, for entry i: named after the template with i + 1,
// so a script can press it. Null (logged) when the scene set no template.
eng::GameObject* copyTemplate(eng::World& world, const eng::Template& prefab,
                              eng::GameObject* parent, int i, const char* owner);
// Shows the picture on the button's image: by its stored file, or, when no file holds it,
// from memory under a name of its own.
void showPicture(eng::GameObject& button, const Picture& picture);
// The same with picture i of the list, where the list holds one.
void showPictureAt(eng::GameObject& button, const PictureList& pictures, int i);
// Sets the text of the button's first child text element to "".
void clearCaption(eng::GameObject& button);
// Adds a press action that logs the link that `link` gives at the press and opens it.
void opensLink(eng::GameObject& button, std::function<std::string()> link);
// Logs the address and opens it with the platform's address opener.
void openLink(eng::World& world, const std::string& address);

// Opens the link of the record now last in `owner`'s `records`: the binding steps place the
// record there before they bind its button. The link is read at the press, and nothing opens
// once the owner is gone.
template <class Owner, class Records>
void opensLastRecordsLink(eng::GameObject& button, Owner& owner, Records Owner::*records) {
    const std::size_t index = (owner.*records).size() - 1;
    eng::Ref<Owner> self(&owner);
    opensLink(button, [self, index, records]() -> std::string {
        const Owner* o = self.get();
        return o && index < (o->*records).size() ? (o->*records)[index].link : "";
    });
}

} // namespace promo_button
