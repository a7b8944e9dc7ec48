#include "tests/promo/PromoFixture.h"

#include "promo/PictureShare.h"

namespace {

TEST(PictureShare, AClaimHandsItsPictureToWaitersOrFreesItsKeyWhenDropped) {
    PictureShare share;
    EXPECT_EQ(share.find("file /a.jpg"), nullptr);
    auto image = std::make_shared<const eng::RgbaImage>(
        eng::RgbaImage{1, 1, std::vector<std::uint8_t>(4, 9)});
    {
        PictureShare::Claim claim = share.claim("file /a.jpg");
        const auto waiting = share.find("file /a.jpg");
        ASSERT_TRUE(waiting);
        EXPECT_FALSE(waiting->isDone());
        claim.finish(image, true);
        EXPECT_TRUE(waiting->isDone());
        EXPECT_EQ(waiting->image, image);
        EXPECT_TRUE(waiting->stored);
    }
    EXPECT_EQ(share.find("file /a.jpg")->image, image); // kept after the claim

    std::shared_ptr<PictureShare::Shared> waiting;
    {
        PictureShare::Claim claim = share.claim("address http://x/b.png");
        waiting = share.find("address http://x/b.png");
    } // the loader failed or stopped
    EXPECT_TRUE(waiting->isDone());
    EXPECT_FALSE(waiting->image);
    EXPECT_EQ(share.find("address http://x/b.png"), nullptr); // the next asker acquires it
}

// Entries that name one picture, in one list or in all three, cost one download and one decode
// and show the same image, whether the picture has a stored file or only its address.
struct SharedCase {
    const char* name;
    const char* filename;
};
void PrintTo(const SharedCase& c, std::ostream* out) {
    *out << c.name;
}

class OnePicture : public PromoTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(OnePicture, EveryEntryAndListNamingItShareOneDownloadAndOneImage) {
    std::vector<nlohmann::json> entries(16, entry('A', GetParam().filename));
    serve("/feed.json", feedOf(entries, entries));
    serve("/exit.json", feedOf({}, entries));
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    makePanels(server.url("/feed.json"), server.url("/exit.json"), /*exitButtons=*/16);
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] {
        return strip->initialized && JSON_Interstitials::initializedInterstitials &&
               JSON_Interstitials::exitInterstitialinitialized;
    }));

    EXPECT_EQ(requestsFor("/pic/A"), 1);
    const eng::RgbaImage* first = imageContainer::instance->images[0]->image.get();
    for (const PictureList* list :
         {&imageContainer::instance->images, &imageContainer::instance->interstitials,
          &imageContainerExit::instance->interstitials}) {
        ASSERT_EQ(list->size(), 16u);
        for (const auto& picture : *list) {
            EXPECT_EQ(picture->image.get(), first);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PromoPictures, OnePicture,
                         ::testing::Values(SharedCase{"StoredUnderOneFileName", "/same.jpg"},
                                           SharedCase{"NamingNoFile", "/."}),
                         [](const auto& c) { return std::string(c.param.name); });

// The window's texture cache asks the picture registry before it opens a file: the loader's
// picture is there under its file's name, so the file is read once in a run.
TEST_F(PromoTest, AStoredPictureIsHandedToTheDrawingSideUnderItsFileName) {
    std::ofstream(dataDir / "gameB.jpg") << "JPG 2x2 b";
    serve("/feed.json", feedOf({entry('A'), entry('B')}, {}));
    JSON_D* strip = makeStrip(server.url("/feed.json"));
    strip->ShowAdIcons();
    ASSERT_TRUE(runUntil([&] { return strip->initialized; }));
    for (const auto& picture : imageContainer::instance->images) { // downloaded, read
        ASSERT_FALSE(picture->file.empty());
        EXPECT_EQ(world.services().pictures.find(picture->file), picture->image.get())
            << picture->file;
    }
}

} // namespace
