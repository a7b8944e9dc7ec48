/*
 * Fills the post's fields in two stages: `awake` takes the ones the scene left empty from the
 * settings, and a press then overwrites the name and caption. `shareAddress` joins whatever the
 * fields hold at that moment with the dialog and redirect settings, so it has to be called after
 * both.
 */
#include "promo/FacebookShareScore.h"

#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "platform/World.h"

void FacebookShareScore::awake() {
    const eng::Settings& settings = world().services().settings;
    for (auto [field, key] :
         {std::pair{&AppID, game_settings::ShareAppId}, std::pair{&Link, game_settings::ShareLink},
          std::pair{&Picture, game_settings::SharePicture}}) {
        // A value set in the scene wins over the setting.
        if (field->empty()) {
            *field = settings.get(key);
        }
    }
}

void FacebookShareScore::inspect(eng::Inspector& out) const {
    out.field("AppID", AppID);
    out.field("Link", Link);
    out.field("Picture", Picture);
    out.field("Name", Name);
    out.field("Caption", Caption);
    out.field("Description", Description);
}

void FacebookShareScore::ShareScoreOnFB() {
    Name = "Kolvaran ";
    Caption = "Hurrah! I have completed " + std::to_string(GameSetupShared::levelNo) + "levels";
    world().services().urls->open(shareAddress());
}

void FacebookShareScore::ShareUpdatedData() {
    ShareScoreOnFB();
}

// "My New Score" becomes "My%20New%20Score".
std::string FacebookShareScore::ReplaceSpace(std::string_view val) {
    std::string out;
    out.reserve(val.size());
    for (const char c : val) {
        if (c == ' ') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

// Only the three texts go through `ReplaceSpace`; the other values are inserted as they stand and
// must already suit a query string.
std::string FacebookShareScore::shareAddress() const {
    const eng::Settings& settings = world().services().settings;
    return settings.get(game_settings::ShareDialog) + "?app_id=" + AppID + "&link=" + Link +
           "&picture=" + Picture + "&name=" + ReplaceSpace(Name) +
           "&caption=" + ReplaceSpace(Caption) + "&description=" + ReplaceSpace(Description) +
           "&redirect_uri=" + settings.get(game_settings::ShareRedirect);
}
