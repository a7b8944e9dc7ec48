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
    showBuyObject(gun4, gun4Buy, kGun4Price);
    showBuyObject(gun5, gun5Buy, kGun5Price);
    unlockIfBought(gun4, gun4Buy, progress::Gun4);
    unlockIfBought(gun5, gun5Buy, progress::Gun5);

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
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(bsound);
    }
    if (!hit) {
        return;
    }
    if (hit == backBtn.get()) {
        world().loadScene(world().currentSceneIndex() - 1);
        return;
    }
    eng::KeyValueStore& store = world().store();
    for (const Gun& gun : kGuns) {
        if (hit->name() == gun.objectName) {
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
}

void GunSelection::inspect(eng::Inspector& out) const {
    const eng::GameObject* hit = lastHit.get();
    out.field("lastHit", hit ? std::string_view(hit->name()) : std::string_view());
}
