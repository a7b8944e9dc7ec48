/*
 * Runs the gun screen by working out afresh, each frame, what is shown from the stored cash, the
 * bought flags and the selected gun. A press therefore only changes the store, and the objects
 * follow in the next update. The pointer's ray finds an object, and pressOn decides by its name
 * whether it selects, buys or explains. Purchases go through progress::buy, which checks flag and
 * cash again at that moment.
 */
#include "frontend/GunSelection.h"

#include "core/Campaign.h"
#include "core/ProgressKeys.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sound/SoundPlayer.h"

// Objects are matched by these names, so renaming one in the scene without changing its row makes
// the gun impossible to select.
const GunSelection::Gun GunSelection::kGuns[5] = {
    {"Gun1", 0}, {"Gun2", 1}, {"Gun3", 2}, {"Gun4", 3}, {"Gun5", 4}};

void GunSelection::start() {
    constexpr const char* kOwner = "GunSelection";
    ENG_REQUIRE_REF(kOwner, UIcamera);
    ENG_REQUIRE_REF(kOwner, backBtn);
    ENG_REQUIRE_REF(kOwner, gun4);
    ENG_REQUIRE_REF(kOwner, gun5);
    ENG_REQUIRE_REF(kOwner, gun4Buy);
    ENG_REQUIRE_REF(kOwner, gun5Buy);
    ENG_REQUIRE_REF(kOwner, loadingScreen);
    // A sound player on this object replaces one set beforehand; without it, the reference set
    // beforehand stays.
    if (auto* own = gameObject().getComponent<eng::SoundPlayer>()) {
        audioSource = own;
    }
}

void GunSelection::update() {
    eng::World& w = world();
    if (w.input().getKeyUp(eng::Key::Escape) &&
        w.services().platform == eng::RuntimePlatform::Android) {
        w.loadScene(campaign::scene::kMainMenu);
    }
    // These two look at the cash alone and would show the buy object of a gun already bought; the
    // unlockIfBought calls after them hide it again, so the order matters.
    showBuyObject(gun4, gun4Buy, kGun4Price);
    showBuyObject(gun5, gun5Buy, kGun5Price);
    unlockIfBought(gun4, gun4Buy, progress::Gun4);
    unlockIfBought(gun5, gun5Buy, progress::Gun5);
    explainGuns();

    // Cleared first, so a missing camera or a ray that meets nothing leaves null and not the
    // object of the previous frame.
    lastHit.reset();
    if (eng::Camera* camera = UIcamera.get()) {
        const auto hit = eng::PhysicsWorld::of(w).raycastFromCamera(
            *camera, w.input().pointerPosition(), w.services().screenSize);
        if (hit) {
            lastHit = hit->object;
        }
    }
    if (w.input().pointerWentDown()) {
        pressOn(lastHit.get());
    }
}

namespace {

// The index counts from 0, so gun 4 has index 3. The rows of kPaid must keep the order of the
// locked objects in explainGuns, which pairs the two by position.
struct Paid {
    int gunIndex;
    std::string_view key;
    int price;
};
constexpr Paid kPaid[2] = {{3, progress::Gun4, GunSelection::kGun4Price},
                           {4, progress::Gun5, GunSelection::kGun5Price}};

} // namespace

int GunSelection::equippedGun() const {
    const int stored = progress::read(world().store(), progress::TankSelected);
    // A stored 7 or -1 gives gun 0, which keeps the result usable as an index into the five guns.
    return stored >= 0 && stored < 5 ? stored : 0;
}

void GunSelection::explainGuns() {
    const eng::KeyValueStore& store = world().store();
    const int cash = progress::read(store, progress::CashPref);
    const int equipped = equippedGun();
    for (std::size_t i = 0; i < 5; ++i) {
        // Stays for guns without a row in kPaid, the free ones, and for paid guns once bought.
        std::string price = "Owned";
        for (const Paid& p : kPaid) {
            if (p.gunIndex == static_cast<int>(i) && !progress::bought(store, p.key)) {
                price = "Price " + std::to_string(p.price);
            }
        }
        // The text and mark lists are optional and may be shorter than five, hence a size test for
        // each before indexing.
        if (i < priceTexts.size()) {
            if (eng::Text* text = priceTexts[i].get()) {
                text->text = price;
            }
        }
        if (i < equippedMarks.size()) {
            setShown(equippedMarks[i], static_cast<int>(i) == equipped);
        }
    }
    // The locked object stands in for the buy object exactly while that one is hidden because
    // the cash does not cover the price.
    const eng::ObjectRef* locked[2] = {&gun4Locked, &gun5Locked};
    for (int k = 0; k < 2; ++k) {
        // The strict comparison complements the >= in showBuyObject: at cash 100 gun 4 shows its
        // buy object, at 99 its locked one.
        setShown(*locked[k], !progress::bought(store, kPaid[k].key) && cash < kPaid[k].price);
    }
}

void GunSelection::explainLocked(int gunIndex, int price) {
    const int cash = progress::read(world().store(), progress::CashPref);
    if (eng::Text* why = whyText.get()) {
        // The caller has checked that cash is below price, so the difference is positive: cash 40
        // against 100 reads "you need 60 more".
        why->text = "Not enough cash: gun " + std::to_string(gunIndex + 1) + " costs " +
                    std::to_string(price) + ", you need " + std::to_string(price - cash) + " more";
        why->gameObject().setActive(true);
        // Drops the hide still pending from an earlier press; otherwise it would cut the new
        // message short.
        cancelInvoke("HideWhy");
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

void GunSelection::showBuyObject(const eng::ObjectRef& gun, const eng::ObjectRef& buy, int price) {
    eng::GameObject* buyObject = buy.get();
    if (progress::read(world().store(), progress::CashPref) >= price) {
        if (eng::GameObject* g = gun.get()) {
            if (auto* sprite = g->getComponent<eng::MeshRenderer>()) {
                sprite->setEnabled(false);
            }
        }
        if (buyObject) {
            buyObject->setActive(true);
        }
    } else if (buyObject) {
        buyObject->setActive(false);
    }
}

void GunSelection::unlockIfBought(const eng::ObjectRef& gun, const eng::ObjectRef& buy,
                                  std::string_view key) {
    if (!progress::bought(world().store(), key)) {
        return;
    }
    if (eng::GameObject* b = buy.get()) {
        b->setActive(false);
    }
    if (eng::GameObject* g = gun.get()) {
        // The ray can pick the gun only with its collider on. A purchase happens in pressOn, after
        // this step, so the gun becomes selectable in the next frame.
        if (auto* collider = g->getComponent<eng::BoxCollider>()) {
            collider->setEnabled(true);
        }
    }
}

void GunSelection::pressOn(eng::GameObject* hit) {
    // This screen takes its presses itself, not through buttons; like a button, it takes none
    // once it has asked to leave (the back object, the back key): the scene ends with this frame.
    if (world().sceneChangePending()) {
        return;
    }
    // Comes before the null test, so a press on empty space sounds too.
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(bsound);
    }
    if (!hit) {
        return;
    }
    if (hit == backBtn.get()) {
        // Goes to the scene just before this one in index order, whereas the back key loads the
        // main menu by name.
        world().loadScene(world().currentSceneIndex() - 1);
        return;
    }
    eng::KeyValueStore& store = world().store();
    for (const Gun& gun : kGuns) {
        if (hit->name() == gun.objectName) {
            // Selecting takes effect with this write; the loading object is only shown, and no
            // scene is requested here.
            progress::write(store, progress::TankSelected, gun.tankSelected);
            if (eng::GameObject* loading = loadingScreen.get()) {
                loading->setActive(true);
            }
        }
    }
    // A pointer and a focused key may both press in one frame, before the buy object hides.
    if (hit->name() == "buyGun4") {
        progress::buy(store, progress::Gun4, kGun4Price);
    } else if (hit->name() == "buyGun5") {
        progress::buy(store, progress::Gun5, kGun5Price);
    }
    // A locked object hides only in the next frame, once the cash covers the price.
    const int cash = progress::read(store, progress::CashPref);
    for (const Paid& p : kPaid) {
        // Index 3 gives "lockedGun4". Cash was read after the purchases above, so the test sees
        // what this press left.
        if (hit->name() == "lockedGun" + std::to_string(p.gunIndex + 1) &&
            !progress::bought(store, p.key) && cash < p.price) {
            explainLocked(p.gunIndex, p.price);
        }
    }
}

void GunSelection::inspect(eng::Inspector& out) const {
    // Reports an empty name when the ray met nothing.
    const eng::GameObject* hit = lastHit.get();
    out.field("lastHit", hit ? std::string_view(hit->name()) : std::string_view());
}
