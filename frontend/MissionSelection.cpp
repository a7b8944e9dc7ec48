/*
 * Opens the missions the player has reached and passes the chosen one on to the level screen.
 * awake() repairs the stored progress and copies it into levelOpen, which update() uses every
 * frame to unlock entries. A press reaches ChangeScene(), which takes the number from the button's
 * argument, puts it in the shared MissionSelect and loads the next scene.
 */
#include "frontend/MissionSelection.h"

#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "frontend/NumberSuffix.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Button.h"

void MissionSelection::awake() {
    constexpr const char* kOwner = "MissionSelection";
    ENG_REQUIRE_REF(kOwner, levelsContent);
    ENG_REQUIRE_REF(kOwner, loading);
    ENG_REQUIRE_REF(kOwner, bg);
    ENG_REQUIRE_REF(kOwner, scroll);
    ENG_REQUIRE_REF(kOwner, btns);
    eng::KeyValueStore& store = world().store();
    // The value as stored, before any correction.
    eng::logInfo("Levlssss" + std::to_string(progress::read(store, progress::MissionOpen)));
    // Together with the next check this corrects the store itself, not just the copy: 0 becomes 1,
    // and 9 becomes campaign::kMissions.
    if (progress::read(store, progress::MissionOpen) <= 0) {
        progress::write(store, progress::MissionOpen, 1);
    }
    if (progress::read(store, progress::MissionOpen) > campaign::kMissions) {
        progress::write(store, progress::MissionOpen, campaign::kMissions);
    }
    // Read once, so progress stored later shows only after another awake().
    levelOpen = progress::read(store, progress::MissionOpen);
}

void MissionSelection::start() {
    world().services().ads->showInterstitial(1);
}

void MissionSelection::update() {
    if (world().input().getKeyUp(eng::Key::Escape)) {
        playButtonSound();
        // The click sounds on every platform, but only Android leaves the screen.
        if (world().services().platform == eng::RuntimePlatform::Android) {
            world().loadScene(world().currentSceneIndex() - 1);
        }
    }
    // Locked missions keep whatever state the scene gave them.
    for (int i = 0; i < levelOpen && i < static_cast<int>(levelsContent.size()); ++i) {
        eng::GameObject* entry = levelsContent[static_cast<std::size_t>(i)].get();
        if (!entry) {
            continue;
        }
        if (auto* button = entry->getComponent<eng::Button>()) {
            button->interactable = true;
        }
        if (eng::GameObject* lock = entry->child(0)) {
            lock->setActive(false);
        }
    }
}

void MissionSelection::ChangeScene(std::string_view levelName) {
    playButtonSound();
    // "Mission3" loses its first 7 characters and gives 3. Without a number the method returns
    // before the loading view appears, so the screen stays usable.
    const std::optional<int> mission = numberAfter(levelName, kArgumentPrefix);
    if (!mission) {
        eng::logWarning("mission button argument \"" + std::string(levelName) +
                        "\" carries no mission number after its first 7 characters; ignored");
        return;
    }
    OnLoading();
    // Must be set before the scene is loaded, since it is how the choice outlives this screen.
    MissionSelect = *mission;
    eng::logInfo("Mission" + std::to_string(MissionSelect));
    world().loadScene(campaign::scene::kLevelScreen);
}

void MissionSelection::OnBtnBack() {
    playButtonSound();
    world().loadScene(world().currentSceneIndex() - 1);
}

void MissionSelection::OnLoading() {
    setShown(loading, true);
    setShown(bg, false);
    setShown(scroll, false);
    setShown(btns, false);
}

// Looks the player up on each call; an object without one stays silent.
void MissionSelection::playButtonSound() {
    if (auto* player = gameObject().getComponent<eng::SoundPlayer>()) {
        player->playOnce(buttonSound);
    }
}

void MissionSelection::inspect(eng::Inspector& out) const {
    out.field("levelOpen", static_cast<double>(levelOpen));
}
