/*
 * Checks the address that sharing a score opens, reading it back from the log instead of a
 * browser. The fixture fills in the dialog settings with fixed values, so the whole address can be
 * compared as text. The tests set the level number, and in one case the description, before
 * sharing; the name, caption and description then appear in the address with their spaces escaped.
 */
#include "promo/FacebookShareScore.h"
#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "tests/platform/WorldFixture.h"

namespace {

class ShareLink : public WorldTest {
protected:
    // Defaults go in first so that the values set below replace them; the other order would put
    // the defaults back.
    ShareLink() {
        shared_state::resetAll();
        game_settings::applyDefaults(world.services().settings);
        world.services().settings.set("shareDialog", "https://social.example/dialog/feed");
        world.services().settings.set("shareRedirect", "https://social.example");
        world.services().settings.set("shareAppId", "42");
        world.services().settings.set("shareLink", "market://details?id=a.b");
        world.services().settings.set("sharePicture", "https://pics.example/p.png");
        eng::World::BuildScope scope(world);
        share = world.createObject("successDialogue")->addComponent<FacebookShareScore>();
    }
    ~ShareLink() override { shared_state::resetAll(); }
    // Returns the newest log line, so it must be read before anything else logs.
    std::string opened() const {
        const auto lines = eng::Log::lines();
        return lines.empty() ? std::string() : lines.back();
    }
    FacebookShareScore* share = nullptr;
};

TEST_F(ShareLink, OpensTheFeedDialogWithTheLevelsCompletedAndOnlySpacesEscaped) {
    struct Case {
        int levelNo;
        std::string caption;
    };
    for (const Case& c : {Case{12, "Hurrah!%20I%20have%20completed%2012levels"},
                          Case{0, "Hurrah!%20I%20have%20completed%200levels"}}) {
        GameSetupShared::levelNo = c.levelNo;
        share->ShareScoreOnFB();
        // The name ends in a space, which shows up as the %20 before "&caption", while commas,
        // slashes and exclamation marks pass through unchanged.
        EXPECT_EQ(opened(), "open url: https://social.example/dialog/feed?app_id=42"
                            "&link=market://details?id=a.b&picture=https://pics.example/p.png"
                            "&name=Kolvaran%20&caption=" +
                                c.caption +
                                "&description=Enjoy%20fun,%20free%20games!%20Challenge%20yourself"
                                "%20or%20share%20with%20friends.%20Fun%20and%20easy-to-use%20game."
                                "&redirect_uri=https://social.example");
        EXPECT_EQ(share->Name, "Kolvaran ");
        EXPECT_EQ(share->Caption,
                  "Hurrah! I have completed " + std::to_string(c.levelNo) + "levels");
    }
}

TEST_F(ShareLink, SceneTextsKeepTheirPunctuationAndTheUpdateSharesTheSame) {
    // A description set before sharing takes the place of the standard one. Its plus sign, comma
    // and question mark must reach the address as they are.
    share->Description = "Top +1, now? yes-no!";
    GameSetupShared::levelNo = 3;
    share->ShareUpdatedData();
    EXPECT_NE(opened().find("&description=Top%20+1,%20now?%20yes-no!&redirect_uri="),
              std::string::npos)
        << opened();
    // Each space is replaced on its own, with no trimming or merging: the four spaces here, two of
    // them leading and one trailing, give four %20.
    EXPECT_EQ(FacebookShareScore::ReplaceSpace("  a b "), "%20%20a%20b%20");
}

} // namespace
