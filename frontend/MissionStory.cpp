/*
 * Plays a story as a series of pictures, each with its own list of voice clips and matching texts.
 * imageCount and audioCount mark the place, and nextSound is the gate between the two halves:
 * update() closes it when it starts a clip, and AudioDelay() opens it again after the clip's
 * length and moves the place on. The last clip of the last picture ends in SkipBtn().
 */
#include "frontend/MissionStory.h"

#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"

namespace {

template <class T> int count(const std::vector<T>& list) {
    return static_cast<int>(list.size());
}

} // namespace

// Resets the whole place, with nextSound true so that the first update() starts a clip at once.
void MissionStory::start() {
    constexpr const char* kOwner = "MissionStory";
    ENG_REQUIRE_REF(kOwner, Images);
    ENG_REQUIRE_REF(kOwner, MainCamera);
    world().time().timeScale = 1.0f;
    GameStarted = false;
    imageCount = 0;
    audioCount = 0;
    nextSound = true;
    audioSource = gameObject().getComponent<eng::SoundPlayer>();
}

const std::vector<std::string>& MissionStory::currentClips() const {
    switch (imageCount) {
    case 0:
        return audioClip1;
    case 1:
        return audioClip2;
    case 2:
        return audioClip3;
    // Index 3 and anything above share the fourth list, as in currentTexts().
    default:
        return audioClip4;
    }
}

const std::vector<eng::ObjectRef>& MissionStory::currentTexts() const {
    switch (imageCount) {
    case 0:
        return text1;
    case 1:
        return text2;
    case 2:
        return text3;
    default:
        return text4;
    }
}

bool MissionStory::onLastPicture() const {
    return imageCount + 1 == count(Images);
}

void MissionStory::update() {
    // AudioDelay() leaves audioCount at the full count only on the last picture, which makes this
    // the end. The rest of the update still runs, but no index matches audioCount, so it starts no
    // clip.
    if (onLastPicture() && audioCount == count(currentClips())) {
        SkipBtn();
        eng::logInfo("Complete");
    }
    eng::logInfo("AudioCount" + std::to_string(audioCount));
    eng::logInfo("Image Count" + std::to_string(imageCount));

    const std::vector<std::string>& clips = currentClips();
    const std::vector<eng::ObjectRef>& texts = currentTexts();
    for (int i = 0; i < count(Images); ++i) {
        setShown(Images[static_cast<std::size_t>(i)], i == imageCount);
    }
    for (int j = 0; j < count(clips); ++j) {
        const eng::ObjectRef text =
            j < count(texts) ? texts[static_cast<std::size_t>(j)] : eng::ObjectRef();
        if (j != audioCount) {
            // The gate makes a clip start once; otherwise every frame would restart it and launch
            // another AudioDelay().
            setShown(text, false);
        } else if (nextSound) {
            setShown(text, true);
            nextSound = false;
            // Without a player the wait is 0 seconds, so the story still advances.
            float length = 0.0f;
            if (eng::SoundPlayer* player = audioSource.get()) {
                player->setClip(clips[static_cast<std::size_t>(j)]);
                player->play();
                length = static_cast<float>(player->clipLength());
            }
            startSequence(AudioDelay(length));
        }
    }
}

eng::Task MissionStory::AudioDelay(float time) {
    if (audioCount >= 0 && audioCount < count(currentTexts())) {
        setShown(currentTexts()[static_cast<std::size_t>(audioCount)], true);
    }
    co_await eng::WaitSeconds{time};
    nextSound = true;
    ++audioCount;
    // With two clips on the first picture, audioCount goes from 1 to 2, then back to 0 as
    // imageCount becomes 1. On the last picture it stays at the count for update() to see.
    if (audioCount == count(currentClips()) && !onLastPicture()) {
        audioCount = 0;
        ++imageCount;
    }
}

// Serves the finished story as well as a skip, so it does not depend on the place reached.
void MissionStory::SkipBtn() {
    GameStarted = true;
    setShown(MainCamera, true);
    gameObject().setActive(false);
}

void MissionStory::inspect(eng::Inspector& out) const {
    out.field("imageCount", static_cast<double>(imageCount));
    out.field("audioCount", static_cast<double>(audioCount));
    out.field("nextSound", nextSound);
}
