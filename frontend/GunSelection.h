#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
class SoundPlayer;
} // namespace eng

// The gun screen: five guns stand in the scene as objects the pointer picks with a ray from
// `UIcamera`. Guns 1 to 3 are free; guns 4 and 5 are bought once through their buy objects,
// which show exactly while the gun is not bought and the cash covers its price. Tapping a gun
// stores its index under "TankSelected" and shows the loading screen.
//   start()   the sound source.
//   update()  every frame: the phone's back key, the buy objects, what explains each gun (its
//             price or "Owned", the "Equipped" mark, the locked objects), the pointer's ray, a
//             press.
// While a paid gun is neither bought nor affordable its locked object ("lockedGun4",
// "lockedGun5") stands where the buy object would; a press on it says why for a moment, with
// a sound, and changes nothing.
class GunSelection : public eng::Component {
public:
    struct Gun {
        const char* objectName;
        int tankSelected;
    };
    static const Gun kGuns[5];
    static constexpr int kGun4Price = 100;
    static constexpr int kGun5Price = 300;

    eng::Ref<eng::Camera> UIcamera;
    eng::ObjectRef backBtn;
    eng::ObjectRef gun4, gun5;       // each with a sprite drawing and a box collider
    eng::ObjectRef gun4Buy, gun5Buy; // "buyGun4", "buyGun5"
    eng::ObjectRef loadingScreen;
    std::string bsound = "button";
    eng::Ref<eng::SoundPlayer> audioSource; // optional: the object's own, taken at start
    eng::ObjectRef lastHit;                 // optional: what the pointer's ray hit this frame
    // Optional: what explains the guns, one entry per gun in `kGuns` order.
    std::vector<eng::Ref<eng::Text>> priceTexts; // "Owned", or "Price 100" until bought
    std::vector<eng::ObjectRef> equippedMarks;   // on the gun "TankSelected" names
    eng::ObjectRef gun4Locked, gun5Locked;       // "lockedGun4", "lockedGun5"
    eng::Ref<eng::Text> whyText;                 // shown for `whySeconds` after a locked press
    std::string deniedSound = "denied";
    float whySeconds = 2.0f;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    // A press of the pointer on what it hit (nothing: null); keyboard and controller presses
    // on a focused object come here too.
    void pressOn(eng::GameObject* hit);

    // The gun "TankSelected" names: 0 to 4, any other stored value the first gun (as the level
    // arms the robot).
    int equippedGun() const;

private:
    void explainGuns();
    void explainLocked(int gunIndex, int price);
    void showBuyObject(const eng::ObjectRef& gun, const eng::ObjectRef& buy, int price);
    void unlockIfBought(const eng::ObjectRef& gun, const eng::ObjectRef& buy, std::string_view key);
};
