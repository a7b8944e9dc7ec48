#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>
#include <string_view>
#include <vector>

// The mission screen: one button per mission; the buttons of unlocked missions take presses
// and lose their lock picture (each button's first child). Choosing a mission stores it in
// `MissionSelect` (shared) and opens the level screen "LevelSelection".
//   awake()   at creation: "MissionOpen" brought into 1..4 and written back, `levelOpen`.
//   start()   when it first runs: asks for interstitial placement 1.
//   update()  every frame: the phone's back key, the unlocked buttons.
class MissionSelection : public eng::Component, public MissionSelectionShared {
public:
    static constexpr std::size_t kArgumentPrefix = 7; // "Mission3": the number from the 8th

    std::vector<eng::ObjectRef> levelsContent; // the mission buttons in order, at least 4
    eng::ObjectRef loading;
    eng::ObjectRef bg, scroll, btns;
    std::string buttonSound = "button";
    int levelOpen = 0;

    void awake() override;
    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    void ChangeScene(std::string_view levelName);
    void OnBtnBack();
    void OnLoading();

private:
    void playButtonSound();
};
