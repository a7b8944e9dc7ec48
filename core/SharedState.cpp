/*
 * Puts the static fields of many structs behind one table of typed pointers, so they can be looked
 * up, set from text and reset by name. The table holds addresses, not values: what goes through
 * find and assign lands in the very field the components read. A shared field takes part in lookup
 * and reset only through its row here; without one, resetAll leaves it untouched.
 */
#include "core/SharedState.h"

#include "platform/FromChars.h"

#include <cstdlib>

namespace shared_state {

const std::vector<Field>& fields() {
    // Built on the first call and constant from then on, so the entry pointers that find hands out
    // stay valid.
    static const std::vector<Field> all = {
        {"LevelSelect", "LevelSelection", &LevelSelectionShared::LevelSelect},
        {"MissionSelect", "MissionSelection", &MissionSelectionShared::MissionSelect},
        {"SelectCount", "PlayerSelection", &PlayerSelectionShared::SelectCount},
        {"levelNo", "GameSetup", &GameSetupShared::levelNo},
        {"timePassed", "GameSetup", &GameSetupShared::timePassed},
        {"isLevelFinish", "GameSetup", &GameSetupShared::isLevelFinish},
        {"gameOver", "GameSetup", &GameSetupShared::gameOver},
        {"isCrashed", "GameSetup", &GameSetupShared::isCrashed},
        {"pauseActive", "GameSetup", &GameSetupShared::pauseActive},
        {"adShow", "GameSetup", &GameSetupShared::adShow},
        {"targetCount", "GamePlay", &GamePlayShared::targetCount},
        {"playerDead", "HealthManager", &HealthManagerShared::playerDead},
        {"hittingEnemy", "HitCheck", &HitCheckShared::hittingEnemy},
        {"canMove", "NavMeshMovement", &NavMeshMovementShared::canMove},
        {"transformationMode", "RobotTransformation",
         &RobotTransformationShared::transformationMode},
        {"isTransformed", "RobotTransformation", &RobotTransformationShared::isTransformed},
        {"lookAtRobot", "LookAt", &LookAtShared::lookAtRobot},
        {"lookAtVehicle", "LookAt", &LookAtShared::lookAtVehicle},
        {"isBackToMainMenu", "MainMenu", &MainMenuShared::isBackToMainMenu},
        {"isFirstLoading", "LoadingFirstScene", &LoadingFirstSceneShared::isFirstLoading},
        {"GameStarted", "MissionStory", &MissionStoryShared::GameStarted},
        {"JsonContent", "JSON_D", &JSON_DShared::JsonContent},
        {"JsonContent", "JSON_Interstitials", &JSON_InterstitialsShared::JsonContent},
        {"JsonContent2", "JSON_Interstitials", &JSON_InterstitialsShared::JsonContent2},
        {"initializedInterstitials", "JSON_Interstitials",
         &JSON_InterstitialsShared::initializedInterstitials},
        {"exitInterstitialinitialized", "JSON_Interstitials",
         &JSON_InterstitialsShared::exitInterstitialinitialized},
        {"jsonDownloaded", "imageContainer", &imageContainerShared::jsonDownloaded},
    };
    return all;
}

// The first matching row wins, which matters for a name with two owners: plain "JsonContent" gives
// the JSON_D field, and the other is reached only as "JSON_Interstitials.JsonContent".
const Field* find(std::string_view name) {
    for (const Field& f : fields()) {
        if (f.name == name) {
            return &f;
        }
        const std::string qualified = std::string(f.owner) + "." + std::string(f.name);
        if (qualified == name) {
            return &f;
        }
    }
    return nullptr;
}

namespace {
template <class T> bool parseNumber(std::string_view text, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = eng::fromChars(text.data(), end, value);
    // The whole text has to be used up: "12abc" stops at the "a", short of the end, and is
    // refused. Storing comes after this test, so a refused text leaves the field as it was.
    if (error != std::errc() || ptr != end) {
        return false;
    }
    out = value;
    return true;
}
} // namespace

bool assign(const Field& field, std::string_view text) {
    struct Visitor {
        std::string_view text;
        bool operator()(int* p) const { return parseNumber(text, *p); }
        bool operator()(float* p) const { return parseNumber(text, *p); }
        bool operator()(bool* p) const {
            // Only these four spellings count; "True" or "yes" is refused and the flag keeps its
            // value.
            if (text == "true" || text == "1") {
                *p = true;
            } else if (text == "false" || text == "0") {
                *p = false;
            } else {
                return false;
            }
            return true;
        }
        // Takes the text as it stands, so assigning to a string field cannot fail.
        bool operator()(std::string* p) const {
            *p = std::string(text);
            return true;
        }
    };
    return std::visit(Visitor{text}, field.value);
}

void resetAll() {
    for (const Field& f : fields()) {
        // Value-initialises by type: 0, 0.0f, false or an empty string. This equals the launch
        // state only while each field's own initialiser is that same value.
        std::visit([](auto* p) { *p = {}; }, f.value);
    }
}

} // namespace shared_state
