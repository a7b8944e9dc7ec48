#include "promo/FacebookShareScore.h"
#include "core/GameSettings.h"
#include "core/SharedState.h"
#include "tests/platform/WorldFixture.h"

namespace {

class ShareLink : public WorldTest {
protected:
    ShareLink() {
        shared_state::resetAll();
        game_settings::applyDefaults(world.services().settings);
        eng::World::BuildScope scope(world);
        share = world.createObject("MainCamera")->addComponent<FacebookShareScore>();
    }
    ~ShareLink() override { shared_state::resetAll(); }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& line : eng::Log::lines()) {
            out.push_back(line);
        }
        return out;
    }
    FacebookShareScore* share = nullptr;
};

TEST_F(ShareLink, TheAddressCarriesTheLevelsCompletedWithOnlyTheThreeTextsEscaped) {
    struct Case {
        int levelNo;
        std::string caption;
    };
    const std::string dialog = "https://www.facebook.com/dialog/feed?app_id=1000000000000001"
                               "&link=market://search?q=pub:Velmora%20Works"
                               "&picture=https://velmoraworks.example/kolvaran/share.png"
                               "&name=Kolvaran%20";
    const std::string tail =
        "&description=Enjoy%20fun,%20free%20games!%20Challenge%20yourself%20or%20share%20with%20"
        "friends.%20Fun%20and%20easy-to-use%20game.&redirect_uri=https://www.facebook.com";
    for (const Case& c : {Case{12, "Hurrah!%20I%20have%20completed%2012levels"},
                          Case{0, "Hurrah!%20I%20have%20completed%200levels"}}) {
        SCOPED_TRACE(c.levelNo);
        eng::Log::clearLines();
        GameSetupShared::levelNo = c.levelNo;
        share->ShareUpdatedData();
        EXPECT_EQ(share->Name, "Kolvaran ");
        EXPECT_EQ(lines(), (std::vector<std::string>{"open url: " + dialog +
                                                     "&caption=" + c.caption + tail}));
    }
}

TEST_F(ShareLink, SettingsAndSceneValuesPassUnchangedButForSpaces) {
    share->AppID = "id 7";
    share->Description = "Fast? Yes + more, -really!";
    EXPECT_EQ(FacebookShareScore::ReplaceSpace(" a  b "), "%20a%20%20b%20");
    const std::string address = share->shareAddress();
    EXPECT_NE(address.find("?app_id=id 7&link="), std::string::npos);
    EXPECT_NE(address.find("&description=Fast?%20Yes%20+%20more,%20-really!&redirect_uri="),
              std::string::npos);
}

} // namespace
