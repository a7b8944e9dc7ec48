/*
 * Checks the component that fills two promotion panels, the interstitial and the exit one, each
 * from its own feed by its own loader. Loading starts when the component is created, so feeds and
 * missing pictures have to be set up before makePanels. Both loaders add to the component's one
 * record list but keep their pictures in separate containers, and the completion flags are static,
 * so they hold across components. Tests use settle where a flag is expected to stay false, since
 * waiting for it could not succeed.
 */
#include "tests/promo/PromoFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PanelLoaders : public PromoTest {};

TEST_F(PanelLoaders, BuildBothPanelsAtCreationWithTheirOwnLogLines) {
    // The button entry S is there to be ignored: the panels take just the interstitial list, so S
    // appears neither in the journal nor in the strip's pictures.
    const std::string main = feedOf({entry('S')}, {entry('I'), entry('J')});
    const std::string exit = feedOf({}, {entry('X')});
    serve("/main.json", main);
    serve("/exit.json", exit);
    JSON_Interstitials* panels = makePanels(server.url("/main.json"), server.url("/exit.json"));
    ASSERT_TRUE(runUntil([] {
        return JSON_Interstitials::initializedInterstitials &&
               JSON_Interstitials::exitInterstitialinitialized;
    }));
    EXPECT_EQ(JSON_Interstitials::JsonContent, main);
    EXPECT_EQ(JSON_Interstitials::JsonContent2, exit);
    // I, J and X share one list, though they belong to two panels.
    EXPECT_EQ(panels->someAdsClass.size(), 3u);
    EXPECT_FALSE(panels->someAdsClass[0].assingedButton);

    // The two loaders interleave; each logs its own feed once and keeps its own order.
    const Lines lines = linesFrom();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "feed| " + main), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "feed| " + exit), 1);
    // Order is left open because the loaders take turns as their downloads arrive; the position
    // within each panel is still checked through the number in each item.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("interstitial:0:I", "interstitial:1:J",
                                                         "exit:0:X"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Interstitial Downloading from the web"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Image Containder has reached1"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Image Containder has reached2"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Initialized."), 2);
    EXPECT_EQ(imageContainer::instance->interstitials.size(), 2u);
    EXPECT_EQ(imageContainerExit::instance->interstitials.size(), 1u);
    EXPECT_TRUE(imageContainer::instance->images.empty());
}

TEST_F(PanelLoaders, AFailedPanelFeedIsAskedForAgainByTheNextComponentButABoundOneIsNot) {
    const std::string exit = feedOf({}, {entry('X')});
    serve("/exit.json", exit);
    // Nothing is served at /none.json, so that loader ends on a 404 while the exit loader
    // completes.
    makePanels(server.url("/none.json"), server.url("/exit.json"));
    settle();
    EXPECT_THAT(linesFrom(), ::testing::Contains("ERROR: HTTP status 404"));
    EXPECT_FALSE(JSON_Interstitials::initializedInterstitials);
    EXPECT_TRUE(JSON_Interstitials::exitInterstitialinitialized);

    makePanels(server.url("/none.json"), server.url("/exit.json"));
    settle();
    // The counts cover both components. The exit flag is static and already set, so the second
    // component leaves that feed alone and repeats just the failed one.
    EXPECT_EQ(requestsFor("/none.json"), 2);
    EXPECT_EQ(requestsFor("/exit.json"), 1);
}

// Each visit to the menu makes the panels' object again, and the copy removes itself: the
// object kept from the first visit asks again for a feed that failed, and only for that one.
TEST_F(PanelLoaders, AFailedPanelFeedIsAskedForAgainByTheKeptPanelsWhenTheMenuOpensAgain) {
    const bool onTheMenu = true;
    serve("/main.json", feedOf({}, {entry('I')}));
    // The visits below pass the same addresses and the same button count, so a difference in
    // requests comes from the state of the loaders, not from the arguments.
    JSON_Interstitials* kept =
        makePanels(server.url("/main.json"), server.url("/exit.json"), 10, onTheMenu);
    // A visit while both loaders are at work starts no second one.
    makePanels(server.url("/main.json"), server.url("/exit.json"), 10, onTheMenu);
    settle();
    EXPECT_EQ(requestsFor("/main.json"), 1);
    EXPECT_EQ(requestsFor("/exit.json"), 1);
    EXPECT_TRUE(JSON_Interstitials::initializedInterstitials);
    EXPECT_FALSE(JSON_Interstitials::exitInterstitialinitialized); // 404: the server was down

    serve("/exit.json", feedOf({}, {entry('X')}));
    makePanels(server.url("/main.json"), server.url("/exit.json"), 10, onTheMenu);
    settle();
    EXPECT_EQ(requestsFor("/main.json"), 1);
    // One request from the first visit, which met the 404, and one from this visit. The second
    // visit added none, because the loader was still at work.
    EXPECT_EQ(requestsFor("/exit.json"), 2);
    EXPECT_TRUE(JSON_Interstitials::exitInterstitialinitialized);
    EXPECT_THAT(journal, ::testing::ElementsAre("interstitial:0:I", "exit:0:X"));
    EXPECT_EQ(kept->someAdsClass.size(), 2u); // the kept panels were bound, not the copy's
    EXPECT_EQ(world.findObjectOfType<JSON_Interstitials>(), kept);

    makePanels(server.url("/main.json"), server.url("/exit.json"), 10, onTheMenu);
    settle();
    EXPECT_EQ(requestsFor("/exit.json"), 2); // both panels bound: nothing more is asked
}

TEST_F(PanelLoaders, AnExitFeedLongerThanThePanelBindsWhatFitsAndNeverCompletes) {
    serve("/main.json", feedOf({}, {}));
    serve("/exit.json", feedOf({}, {entry('X'), entry('Y'), entry('Z')}));
    // Two buttons for three entries: X takes position 0, Y position 1, and Z has no button, so the
    // loader stops short of the end of its list and its flag stays false.
    JSON_Interstitials* panels =
        makePanels(server.url("/main.json"), server.url("/exit.json"), /*exitButtons=*/2);
    settle();
    EXPECT_EQ(journal, (Lines{"exit:0:X", "exit:1:Y"}));
    EXPECT_EQ(panels->someAdsClass.size(), 2u);
    EXPECT_FALSE(JSON_Interstitials::exitInterstitialinitialized);
    // An empty list binds nothing and never completes either.
    EXPECT_FALSE(JSON_Interstitials::initializedInterstitials);
}

TEST_F(PanelLoaders, AFailedPictureEndsThePanelLoaderAndIsNotStored) {
    missingPictures = {'J'};
    serve("/main.json", feedOf({}, {entry('I'), entry('J'), entry('K')}));
    serve("/exit.json", feedOf({}, {}));
    makePanels(server.url("/main.json"), server.url("/exit.json"));
    settle();
    EXPECT_EQ(journal, (Lines{"interstitial:0:I"}));
    EXPECT_THAT(linesFrom(), ::testing::Contains("ERROR: HTTP status 404"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "gameI.jpg"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "gameJ.jpg"));
    EXPECT_EQ(requestsFor("/pic/K"), 0);
}

TEST_F(PanelLoaders, AStoredPictureThatNoLongerDecodesIsDownloadedAgainAndReplaced) {
    // The file has the right name but no readable picture, so its presence alone must not count as
    // a hit. The last check reads the file back to show that the download took its place.
    std::ofstream(dataDir / "gameI.jpg") << "garbage";
    serve("/main.json", feedOf({}, {entry('I')}));
    serve("/exit.json", feedOf({}, {}));
    makePanels(server.url("/main.json"), server.url("/exit.json"));
    ASSERT_TRUE(runUntil([] { return JSON_Interstitials::initializedInterstitials; }));
    EXPECT_EQ(journal, (Lines{"interstitial:0:I"}));
    EXPECT_EQ(*picture_cache::read(dataDir / "gameI.jpg"), "JPG 4x3 I");
}

TEST_F(PanelLoaders, LoadersWithoutARegisteredContainerStopWithALogLine) {
    // Removal takes effect when a frame runs, so the frame below has to pass before the panels are
    // made; otherwise their loaders could still find the container.
    world.destroy(imageContainer::instance.get() ? &imageContainer::instance->gameObject()
                                                 : nullptr);
    frames(1);
    serve("/main.json", feedOf({}, {entry('I')}));
    serve("/exit.json", feedOf({}, {}));
    makePanels(server.url("/main.json"), server.url("/exit.json"));
    settle();
    EXPECT_TRUE(journal.empty());
    EXPECT_THAT(linesFrom(),
                ::testing::Contains("promotion pictures: no picture container is registered"));
}

TEST_F(PanelLoaders, PictureContainersAreOnePerRunAndOutliveScenes) {
    // Scene 0 brings its own containers, as the menu does, and scene 1 has none, so between them
    // they cover a duplicate arriving and the first one being left without a scene copy.
    world.setSceneTable({{"menu", [](eng::World& w) { addContainers(w); }},
                         {"other", [](eng::World& w) { w.createObject("x"); }}});
    imageContainer* first = imageContainer::instance.get();
    // An empty picture serves as a mark: the size of 1 at the end shows that the contents survived
    // the scene changes, not just the object.
    first->images.emplace_back();
    world.loadSceneNow(0); // a second copy comes with the scene and removes itself
    frames(1);
    EXPECT_EQ(imageContainer::instance.get(), first);
    EXPECT_EQ(world.findObjectOfType<imageContainer>(), first);
    world.loadSceneNow(1);
    frames(1);
    EXPECT_EQ(imageContainer::instance.get(), first);
    EXPECT_EQ(first->images.size(), 1u);
    EXPECT_TRUE(imageContainerExit::instance);
}

} // namespace
