/*
 * Opens level buttons according to the stored progress and hands the chosen level to the next
 * scene. start brings the stored number into range and copies it to levelOpen, which update
 * compares with each button's level every frame. A press turns the button's number and the chosen
 * mission into an overall level, kept in a static field that outlives this screen.
 */
#include "frontend/LevelSelection.h"

#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "core/Saturate.h"
#include "frontend/NumberSuffix.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cstdint>

namespace {

// Held at the ends of the int range for numbers from a text argument.
int overallLevel(int n, int mission) {
    return saturate(campaign::levelOf(mission, n));
}

} // namespace

// j counts from 0 and levels from 1, hence the + 1. The comparison includes equality, so the
// highest unlocked level can itself be played.
bool LevelSelection::unlocked(int j, int open, int mission) {
    // Exact in 64 bits for any 32-bit mission number.
    return campaign::levelOf(mission, std::int64_t{j} + 1) <= std::int64_t{open};
}

void LevelSelection::start() {
    constexpr const char* kOwner = "LevelSelection";
    ENG_REQUIRE_REF(kOwner, levelsContent);
    ENG_REQUIRE_REF(kOwner, loading);
    eng::KeyValueStore& store = world().store();
    // The value as stored, before any correction.
    eng::logInfo("Open LevelOpen Level: " +
                 std::to_string(progress::read(store, progress::LevelOpen)));
    // An absent key reads as 0 and becomes 1 here, so the first level is open in a new game. A
    // number above the last level is then lowered to it, and levelOpen is read only after both
    // corrections.
    if (progress::read(store, progress::LevelOpen) <= 0) {
        progress::write(store, progress::LevelOpen, 1);
    }
    if (progress::read(store, progress::LevelOpen) >= campaign::kLevels) {
        progress::write(store, progress::LevelOpen, campaign::kLevels);
    }
    levelOpen = progress::read(store, progress::LevelOpen);
}

void LevelSelection::update() {
    // A list shorter than five is walked only to its end, and an empty reference in it is skipped
    // without shifting the numbers of the buttons after it.
    const int buttons = std::min<int>(kButtons, static_cast<int>(levelsContent.size()));
    for (int j = 0; j < buttons; ++j) {
        eng::GameObject* entry = levelsContent[static_cast<std::size_t>(j)].get();
        if (!entry) {
            continue;
        }
        // Worked out each frame from the shared mission number, so a change of mission shows
        // without reopening the screen.
        const bool open = unlocked(j, levelOpen, MissionSelectionShared::MissionSelect);
        if (auto* button = entry->getComponent<eng::Button>()) {
            button->interactable = open;
        }
        if (eng::GameObject* lock = entry->child(0)) {
            lock->setActive(!open);
        }
    }
    if (world().input().getKeyUp(eng::Key::Escape)) {
        // The sound plays on each platform, but only Android leaves the screen.
        playButtonSound();
        if (world().services().platform == eng::RuntimePlatform::Android) {
            world().loadScene(campaign::scene::kRobotScreenIndex);
        }
    }
}

void LevelSelection::OnBtnLevel(std::string_view levelName) {
    playButtonSound();
    // "Level3" gives 3. Without a number the press ends after its sound: LevelSelect keeps its
    // value and no scene is requested.
    const std::optional<int> n = numberAfter(levelName, kArgumentPrefix);
    if (!n) {
        eng::logWarning("level button argument \"" + std::string(levelName) +
                        "\" carries no level number after its first 5 characters; ignored");
        return;
    }
    OnLoading();
    // The button's number counts within its mission; this stores the overall one, while the screen
    // log below reports the button's own.
    LevelSelect = overallLevel(*n, MissionSelectionShared::MissionSelect);
    eng::logInfo("Level Slected" + std::to_string(LevelSelect));
    world().loadScene(campaign::scene::kLevel);
    // The scene change waits for the end of the frame, so these still belong to this screen.
    world().services().ads->showInterstitial(5);
    world().services().ads->logScreen("level selected " + std::to_string(*n));
}

void LevelSelection::SceneChange(int SceneNo) {
    playButtonSound();
    world().loadScene(SceneNo);
}

void LevelSelection::OnLoading() {
    if (eng::GameObject* o = loading.get()) {
        o->setActive(true);
    }
}

void LevelSelection::playButtonSound() {
    if (auto* player = gameObject().getComponent<eng::SoundPlayer>()) {
        player->playOnce(buttonSound);
    }
}

void LevelSelection::inspect(eng::Inspector& out) const {
    out.field("levelOpen", static_cast<double>(levelOpen));
}
