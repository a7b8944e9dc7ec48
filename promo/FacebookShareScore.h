#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"

#include <string>
#include <string_view>

// The share link: builds the social network's feed-dialog address for "I have completed N
// levels" (N is `levelNo`, the level completed last in this run) and hands it to the address
// opener. The application id, link and picture are settings unless the scene sets them.
//   awake()  fills AppID, Link and Picture from the settings where the scene left them empty.
class FacebookShareScore : public eng::Component {
public:
    std::string AppID;
    std::string Link;
    std::string Picture;
    std::string Name = "My New Score";
    std::string Caption = "I just got +99 score friends! Can you beat it?";
    std::string Description = "Enjoy fun, free games! Challenge yourself or share with friends. "
                              "Fun and easy-to-use game.";

    void awake() override;
    void inspect(eng::Inspector& out) const override;

    // Sets Name and Caption, builds the address and opens it.
    void ShareScoreOnFB();
    void ShareUpdatedData();
    // The text with every space as "%20"; nothing else is escaped.
    static std::string ReplaceSpace(std::string_view val);
    // The address ShareScoreOnFB opens, from the fields as they stand.
    std::string shareAddress() const;
};
