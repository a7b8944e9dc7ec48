#pragma once

// The shared game state: class-level fields that live from launch to quit and keep their
// values across scene changes. Each owning component class derives from its *Shared struct,
// so `GameSetup::timePassed` reads as written in the game's own vocabulary. Every field starts
// at zero, false or empty; a screen that relies on one resets it when it opens.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct LevelSelectionShared {
    static inline int LevelSelect = 0; // global level number being played, 1-20 (21 after 20)
};

struct MissionSelectionShared {
    static inline int MissionSelect = 0; // mission chosen on the mission screen, 1-4
};

struct PlayerSelectionShared {
    static inline int SelectCount = 0; // robot index chosen on the robot screen
};

struct GameSetupShared {
    static inline int levelNo = 0;         // level most recently completed in this run
    static inline float timePassed = 0.0f; // seconds left on the level clock
    static inline bool isLevelFinish = false;
    static inline bool gameOver = false;
    static inline bool isCrashed = false;
    static inline bool pauseActive = false; // pausing by Escape is blocked
    static inline bool adShow = false;      // the level's outcome is still open
};

struct GamePlayShared {
    static inline int targetCount = 0; // enemies destroyed in this level
};

struct HealthManagerShared {
    static inline bool playerDead = false;
};

struct HitCheckShared {
    static inline bool hittingEnemy = false;
};

struct NavMeshMovementShared {
    static inline bool canMove = false; // one switch for every patrol's destination updates
};

struct RobotTransformationShared {
    static inline std::string transformationMode; // "bike", "car", "heli"; empty until chosen
    static inline bool isTransformed = false;
};

struct LookAtShared {
    static inline bool lookAtRobot = false;
    static inline bool lookAtVehicle = false;
};

struct MainMenuShared {
    static inline bool isBackToMainMenu = false;
};

struct LoadingFirstSceneShared {
    static inline bool isFirstLoading = false;
};

struct MissionStoryShared {
    static inline bool GameStarted = false;
};

// The promotion feeds' run-wide state: what was downloaded, and which panels are bound.
struct JSON_DShared {
    static inline std::string JsonContent; // main feed text, as the strip loader last got it
};

struct JSON_InterstitialsShared {
    static inline std::string JsonContent;  // main feed text, as the interstitial loader got it
    static inline std::string JsonContent2; // exit-panel feed text
    static inline bool initializedInterstitials = false;    // the interstitial panel is bound
    static inline bool exitInterstitialinitialized = false; // the exit panel is bound
};

struct imageContainerShared {
    static inline bool jsonDownloaded = false; // a strip loader got the main feed this run
};

namespace shared_state {

using FieldPointer = std::variant<int*, float*, bool*, std::string*>;

struct Field {
    std::string_view name;  // the field's own name, e.g. "LevelSelect"
    std::string_view owner; // its class, e.g. "LevelSelection"
    FieldPointer value;
};

// Every shared field, in a fixed order (the dump and --set use it).
const std::vector<Field>& fields();
// By "name" or "Owner.name"; nullptr when unknown.
const Field* find(std::string_view name);
// Parses and stores a value given as text; false (and nothing changed) when it does not parse.
bool assign(const Field& field, std::string_view text);
// Back to the launch values (tests start each case from here).
void resetAll();

} // namespace shared_state
