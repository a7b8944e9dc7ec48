#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>
#include <string_view>
#include <vector>

// The level screen: the five level buttons of the chosen mission (`MissionSelect`); a button
// takes presses and hides its lock picture (its first child) exactly while its level is
// unlocked. Choosing a level stores its overall number in `LevelSelect` (shared) and loads
// the level scene "levels".
//   start()   when it first runs: "LevelOpen" brought into 1..20 and written back, `levelOpen`.
//   update()  every frame: the five buttons' locks, the phone's back key.
class LevelSelection : public eng::Component, public LevelSelectionShared {
public:
    static constexpr std::size_t kArgumentPrefix = 5; // "Level3": the number from the 6th
    static constexpr int kButtons = 5;

    std::vector<eng::ObjectRef> levelsContent; // the five level buttons in order
    eng::ObjectRef loading;
    std::string buttonSound = "button";
    int levelOpen = 0;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    void OnBtnLevel(std::string_view levelName);
    void SceneChange(int SceneNo);
    void OnLoading();

    // Whether button j (from 0) of mission `mission` stands for an unlocked level.
    static bool unlocked(int j, int levelOpen, int mission);

private:
    void playButtonSound();
};
