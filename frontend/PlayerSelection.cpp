/*
 * Drives the robot screen from two pieces of state, the shared `SelectCount` and the key-value
 * store. Browsing and buying change only these, and the next `update` derives the cash text, the
 * buttons and the visible robot from them. A press can therefore arrive while the index is out of
 * range or the buttons are a frame old, so `BuyButton` and `CannotBuy` test the index for
 * themselves. `start` has to come before `update`, because it sets the upper limit of the index.
 */
#include "frontend/PlayerSelection.h"

#include "core/ProgressKeys.h"
#include "core/Saturate.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"

namespace {

void setText(const eng::Ref<eng::Text>& label, const char* text) {
    if (eng::Text* t = label.get()) {
        t->text = text;
    }
}

} // namespace

// Indexed by `SelectCount - 1`, since robot 0 has no terms; check for 1 or 2 before using it.
const PlayerSelection::Terms PlayerSelection::kTerms[2] = {
    {progress::Player2Buy, 200, "200 ", "200"},
    {progress::Player3Buy, 500, "500", "500"},
};

void PlayerSelection::start() {
    constexpr const char* kOwner = "PlayerSelection";
    ENG_REQUIRE_REF(kOwner, Players);
    ENG_REQUIRE_REF(kOwner, leftBtn);
    ENG_REQUIRE_REF(kOwner, rightBtn);
    ENG_REQUIRE_REF(kOwner, BuyBtn);
    ENG_REQUIRE_REF(kOwner, SelectBtn);
    ENG_REQUIRE_REF(kOwner, buyText);
    ENG_REQUIRE_REF(kOwner, coins);
    // This copy must come before the reset below, or the "Equipped" mark would stand on robot 0
    // every time.
    equippedRobot = SelectCount;
    SelectCount = 0;
    world().time().timeScale = 1.0f;
    // The highest valid index, not a count: three robots give 2.
    maxSelectCount = static_cast<int>(Players.size()) - 1;
    // A reference set beforehand stays in use when the object has no player of its own.
    if (auto* own = gameObject().getComponent<eng::SoundPlayer>()) {
        audioSource = own;
    }
}

void PlayerSelection::update() {
    if (eng::Text* cash = coins.get()) {
        cash->text = std::to_string(progress::read(world().store(), progress::CashPref));
    }
    // The index is pulled back before anything below uses it, so a left press on robot 0 gives -1
    // and is shown as 0 again.
    if (SelectCount < 0) {
        SelectCount = 0;
    }
    if (SelectCount > maxSelectCount) {
        SelectCount = maxSelectCount;
    }
    setShown(leftBtn, SelectCount != 0);
    setShown(rightBtn, SelectCount != maxSelectCount);
    showBuyState();
    for (std::size_t i = 0; i < Players.size(); ++i) {
        setShown(Players[i], static_cast<int>(i) == SelectCount);
    }
    explainRobotOnShow();
}

// Works from the store on each call, so it's right straight after a purchase. With 150 cash, robot
// 1 at 200 gives {200, 50}; with 200 cash, or once bought, it gives nothing.
std::optional<std::pair<int, int>> PlayerSelection::shortfall() const {
    if (SelectCount < 1 || SelectCount > 2) {
        return std::nullopt;
    }
    const Terms& terms = kTerms[SelectCount - 1];
    const eng::KeyValueStore& store = world().store();
    const int cash = progress::read(store, progress::CashPref);
    if (progress::bought(store, terms.key) || cash >= terms.price) {
        return std::nullopt;
    }
    // Subtracts in 64 bits because a very negative stored cash would overflow an int: 200 minus
    // -2147483648 is 2147483848.
    return std::pair{terms.price, saturate(std::int64_t{terms.price} - cash)};
}

void PlayerSelection::explainRobotOnShow() {
    const auto missing = shortfall();
    setShown(cannotBuyBtn, missing.has_value());
    if (eng::Text* text = missingText.get()) {
        text->text = missing ? "Price " + std::to_string(missing->first) + ", you need " +
                                   std::to_string(missing->second) + " more cash"
                             : std::string();
    }
    // Compares with the index saved by `start`, so the mark stays with that robot while the player
    // browses.
    setShown(equippedMark, SelectCount == equippedRobot);
}

void PlayerSelection::CannotBuy() {
    playButtonSound();
    const auto missing = shortfall();
    // The button may still be on show from the last frame although nothing is missing any more;
    // the press then only clicks.
    if (!missing) {
        return;
    }
    if (eng::Text* why = whyText.get()) {
        why->text = "Not enough cash: this robot costs " + std::to_string(missing->first) +
                    ", you have " +
                    std::to_string(progress::read(world().store(), progress::CashPref));
        why->gameObject().setActive(true);
        // A later press starts the moment again.
        cancelInvoke("HideWhy");
        // The label is looked up again when the timer fires, since the reference may be empty by
        // then.
        invoke("HideWhy", whySeconds, [this] {
            if (eng::Text* shown = whyText.get()) {
                shown->gameObject().setActive(false);
            }
        });
    }
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(deniedSound);
    }
}

void PlayerSelection::showBuyState() {
    if (SelectCount == 0) {
        setShown(BuyBtn, false);
        setShown(SelectBtn, true);
        setText(buyText, "Free");
        return;
    }
    if (SelectCount < 1 || SelectCount > 2) {
        return;
    }
    const Terms& terms = kTerms[SelectCount - 1];
    // Only 1 is bought: a flag of 2 or -1 (another program's write) must not leave the select
    // button of the robot before on show, which would hand this one over for nothing.
    if (progress::bought(world().store(), terms.key)) {
        setShown(BuyBtn, false);
        setShown(SelectBtn, true);
        setText(buyText, "Bought");
    } else {
        // Cash equal to the price is enough, matching the test in `shortfall`, so the buy button
        // and `cannotBuyBtn` don't both show for one robot.
        const bool affordable = progress::read(world().store(), progress::CashPref) >= terms.price;
        setShown(BuyBtn, affordable);
        setShown(SelectBtn, false);
        setText(buyText, affordable ? terms.affordable : terms.unaffordable);
    }
}

void PlayerSelection::SelectionBtn(std::string_view direction) {
    playButtonSound();
    if (direction == "left") {
        eng::logInfo("left pushed");
        // Adding or subtracting in 64 bits keeps a step from an extreme shared value from
        // overflowing; the range of the robots is applied later, in `update`.
        SelectCount = saturate(std::int64_t{SelectCount} - 1);
    } else if (direction == "right") {
        SelectCount = saturate(std::int64_t{SelectCount} + 1);
    }
}

void PlayerSelection::BuyButton() {
    playButtonSound();
    eng::KeyValueStore& store = world().store();
    if (SelectCount == 0) {
        // The free robot has no price to check, so its flag is simply written, and pressing again
        // changes nothing.
        progress::write(store, progress::Player1Buy, 1);
    } else if (SelectCount == 1 || SelectCount == 2) {
        // The button hides only in the next frame, so it may be pressed again in this one.
        const Terms& terms = kTerms[SelectCount - 1];
        progress::buy(store, terms.key, terms.price);
    }
}

void PlayerSelection::ActivateObject(eng::GameObject* object) {
    playButtonSound();
    if (object) {
        object->setActive(true);
    }
}

void PlayerSelection::DeactivateObject(eng::GameObject* object) {
    playButtonSound();
    if (object) {
        object->setActive(false);
    }
}

void PlayerSelection::ChangeScene(int levelno) {
    playButtonSound();
    world().loadScene(levelno);
}

void PlayerSelection::playButtonSound() {
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(buttonSound);
    }
}

void PlayerSelection::inspect(eng::Inspector& out) const {
    out.field("SelectCount", static_cast<double>(SelectCount));
    out.field("maxSelectCount", static_cast<double>(maxSelectCount));
}
