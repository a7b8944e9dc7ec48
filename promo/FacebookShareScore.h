#pragma once

#include "platform/Component.h"

#include <string>
#include <string_view>

// The share link: builds the social network's feed-dialog address with the post's texts
// (the levels completed in this run) and hands it to the URL opener. Bound to a share button.
class FacebookShareScore : public eng::Component {
public:
    // Empty in the scene: the settings "shareAppId", "shareLink" and "sharePicture".
    std::string AppID;
    std::string Link;
    std::string Picture;
    std::string Name = "My New Score";
    std::string Caption = "I just got +99 score friends! Can you beat it?";
    std::string Description = "Enjoy fun, free games! Challenge yourself or share with friends. "
                              "Fun and easy-to-use game.";

    // awake: takes AppID, Link and Picture from the settings where the scene set none.
    void awake() override;
    void inspect(eng::Inspector& out) const override;

    // Sets the post's name and caption, builds the address and opens it.
    void ShareScoreOnFB();
    void ShareUpdatedData();
    // `val` with every space as "%20"; nothing else is escaped.
    static std::string ReplaceSpace(std::string_view val);
    // The address ShareScoreOnFB opens, from the current fields.
    std::string shareAddress() const;
};
