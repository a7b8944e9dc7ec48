#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class SoundPlayer;
}

// The robot screen: the robots are browsed one at a time with the left and right buttons; the
// first is free, the others are bought once with cash and are then selectable. The robot on
// show is `SelectCount` (shared), which the screen resets to 0 whenever it opens.
//   start()   when the screen first runs: `SelectCount` 0, time scale 1, `maxSelectCount`.
//   update()  every frame: the cash, the range pull-back of `SelectCount`, the browse buttons,
//             the buy and select state of the robot on show, which robot is shown, and what
//             explains the robot on show: the cash missing for it, the "Equipped" mark.
// The buy button shows only while the cash covers the price; in its place an unaffordable
// robot shows `cannotBuyBtn`, whose press says why for a moment, with a sound, and changes
// nothing.
class PlayerSelection : public eng::Component, public PlayerSelectionShared {
public:
    struct Terms {
        std::string_view key;
        int price;
        const char* affordable;   // the label while not bought and the cash covers the price
        const char* unaffordable; // the label while not bought and it does not
    };
    // Robots 1 and 2; robot 0 is free and always selectable.
    static const Terms kTerms[2];

    std::vector<eng::ObjectRef> Players;
    int maxSelectCount = 0;
    eng::ObjectRef leftBtn, rightBtn;
    eng::ObjectRef BuyBtn, SelectBtn;
    eng::Ref<eng::Text> buyText;
    eng::Ref<eng::Text> coins;
    std::string buttonSound = "button";
    eng::Ref<eng::SoundPlayer> audioSource; // optional: the object's own, taken at start
    // Optional: what explains the robot on show.
    eng::Ref<eng::Text> missingText; // price and cash missing, while the robot is unaffordable
    eng::ObjectRef equippedMark;     // on the robot the level would use when the screen opened
    eng::ObjectRef cannotBuyBtn;     // shown while the robot on show is unaffordable
    eng::Ref<eng::Text> whyText;     // shown for `whySeconds` after a press of `cannotBuyBtn`
    std::string deniedSound = "denied";
    float whySeconds = 2.0f;
    // The robot in play when the screen opened (`SelectCount` before the screen reset it).
    int equippedRobot = 0;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    // "left" or "right" (exactly); the next frame brings the index back into range.
    void SelectionBtn(std::string_view direction);
    // Buys the robot on show; a robot that reads as bought, or whose price the cash no longer
    // covers, is not bought again (a second tap in the frame of the first).
    void BuyButton();
    // The press of an unaffordable robot: says why for a moment, with a sound; buys nothing.
    void CannotBuy();
    void ActivateObject(eng::GameObject* object);
    void DeactivateObject(eng::GameObject* object);
    void ChangeScene(int levelno);

private:
    void playButtonSound();
    void showBuyState();
    void explainRobotOnShow();
    // The price and the cash missing for the robot on show; empty when nothing is missing.
    std::optional<std::pair<int, int>> shortfall() const;
};
