#include "scenes/guns/GunModels.h"

#include "core/ProgressKeys.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using eng::Vec3;
using eng::Vec4;

constexpr int kGuns = 5;

// The metal every gun shares; the accent is each gun's own.
const Vec4 kSteel{0.58f, 0.6f, 0.64f, 1.0f};
const Vec4 kGunmetal{0.25f, 0.26f, 0.29f, 1.0f};
const Vec4 kBlack{0.07f, 0.07f, 0.08f, 1.0f};
const std::array<Vec4, kGuns> kAccents = {{{0.95f, 0.55f, 0.12f, 1.0f},
                                           {0.2f, 0.62f, 1.0f, 1.0f},
                                           {0.35f, 0.85f, 0.3f, 1.0f},
                                           {0.92f, 0.2f, 0.18f, 1.0f},
                                           {0.7f, 0.35f, 1.0f, 1.0f}}};

eng::Mat4 at(Vec3 p, Vec3 euler = Vec3(0.0f)) {
    return glm::translate(eng::Mat4(1.0f), p) * glm::mat4_cast(eng::fromEuler(euler));
}

// Pieces of one gun merged as they are added.
class Parts {
public:
    // A pressed plate: edges bevelled by a fifth of its thinnest side.
    void plate(Vec3 size, Vec3 p, Vec4 colour, Vec3 euler = Vec3(0.0f)) {
        merger_.add(eng::bevelBoxMesh(size, std::min({size.x, size.y, size.z}) * 0.2f),
                    at(p, euler), colour);
    }
    void block(Vec3 size, Vec3 p, Vec4 colour, Vec3 euler = Vec3(0.0f)) {
        merger_.add(eng::boxMesh(size), at(p, euler), colour);
    }
    // A round part along z (barrels, rings, scopes) centred on `p`.
    void tube(float radius, float length, Vec3 p, Vec4 colour, int segments = 12) {
        merger_.add(eng::cylinderMesh(radius, length, segments), at(p, {90.0f, 0.0f, 0.0f}),
                    colour);
    }
    // A round part along x (a drum, a pin through the receiver).
    void disc(float radius, float width, Vec3 p, Vec4 colour, int segments = 16) {
        merger_.add(eng::cylinderMesh(radius, width, segments), at(p, {0.0f, 0.0f, 90.0f}), colour);
    }
    eng::MeshPtr finish() { return merger_.finish(); }

private:
    eng::MeshMerger merger_;
};

// A grip under the hand, its foot leaning back, with the trigger and its guard in front.
void gripAndTrigger(Parts& g, Vec3 size, Vec4 colour) {
    g.plate(size, {0.0f, -size.y * 0.5f, -0.015f}, colour, {14.0f, 0.0f, 0.0f});
    g.block({0.014f, 0.012f, 0.075f}, {0.0f, -0.055f, 0.06f}, kBlack);
    g.block({0.014f, 0.05f, 0.012f}, {0.0f, -0.032f, 0.098f}, kBlack);
    g.block({0.01f, 0.035f, 0.012f}, {0.0f, -0.025f, 0.05f}, kSteel, {-20.0f, 0.0f, 0.0f});
}

// Gun 1: a pistol, short and square, with a ridged slide and orange grip panels.
eng::MeshPtr pistol(const Vec4& accent) {
    Parts g;
    g.plate({0.07f, 0.07f, 0.31f}, {0.0f, 0.07f, 0.07f}, kSteel);
    for (int k = 0; k < 4; ++k) {
        g.block({0.074f, 0.05f, 0.008f}, {0.0f, 0.072f, -0.06f + 0.018f * float(k)}, kGunmetal);
    }
    g.block({0.056f, 0.035f, 0.25f}, {0.0f, 0.02f, 0.08f}, kGunmetal);
    g.tube(0.017f, 0.02f, {0.0f, 0.075f, 0.23f}, kBlack, 8);
    g.block({0.014f, 0.018f, 0.014f}, {0.0f, 0.114f, 0.2f}, kBlack);
    g.block({0.05f, 0.016f, 0.014f}, {0.0f, 0.114f, -0.07f}, kBlack);
    gripAndTrigger(g, {0.055f, 0.16f, 0.075f}, kGunmetal);
    g.block({0.062f, 0.1f, 0.055f}, {0.0f, -0.085f, -0.022f}, accent, {14.0f, 0.0f, 0.0f});
    return g.finish();
}

// Gun 2: a rifle with a scope, a curved magazine, a handguard, a muzzle brake and a stock.
eng::MeshPtr rifle(const Vec4& accent) {
    Parts g;
    g.plate({0.075f, 0.1f, 0.34f}, {0.0f, 0.045f, 0.06f}, kGunmetal);
    g.tube(0.038f, 0.26f, {0.0f, 0.05f, 0.36f}, kBlack);
    g.tube(0.041f, 0.025f, {0.0f, 0.05f, 0.43f}, accent);
    g.tube(0.016f, 0.2f, {0.0f, 0.05f, 0.58f}, kSteel, 8);
    g.plate({0.05f, 0.045f, 0.07f}, {0.0f, 0.05f, 0.7f}, kSteel);
    g.block({0.054f, 0.012f, 0.012f}, {0.0f, 0.05f, 0.69f}, kBlack);
    g.block({0.054f, 0.012f, 0.012f}, {0.0f, 0.05f, 0.715f}, kBlack);
    g.plate({0.045f, 0.1f, 0.065f}, {0.0f, -0.045f, 0.14f}, kBlack, {-8.0f, 0.0f, 0.0f});
    g.plate({0.045f, 0.09f, 0.065f}, {0.0f, -0.125f, 0.155f}, kBlack, {-22.0f, 0.0f, 0.0f});
    gripAndTrigger(g, {0.045f, 0.12f, 0.06f}, kBlack);
    g.plate({0.055f, 0.1f, 0.22f}, {0.0f, 0.02f, -0.22f}, kBlack, {-4.0f, 0.0f, 0.0f});
    g.block({0.06f, 0.13f, 0.03f}, {0.0f, 0.01f, -0.34f}, kGunmetal);
    // The scope on two mounts, its lens in the accent colour.
    g.block({0.03f, 0.03f, 0.02f}, {0.0f, 0.11f, 0.0f}, kBlack);
    g.block({0.03f, 0.03f, 0.02f}, {0.0f, 0.11f, 0.13f}, kBlack);
    g.tube(0.024f, 0.24f, {0.0f, 0.14f, 0.065f}, kGunmetal);
    g.tube(0.033f, 0.05f, {0.0f, 0.14f, 0.19f}, kGunmetal);
    g.tube(0.028f, 0.004f, {0.0f, 0.14f, 0.216f}, accent);
    g.tube(0.03f, 0.04f, {0.0f, 0.14f, -0.07f}, kGunmetal);
    return g.finish();
}

// Gun 3: two barrels side by side over a green pump, shells on the stock.
eng::MeshPtr pumpGun(const Vec4& accent) {
    Parts g;
    for (float x : {-0.026f, 0.026f}) {
        g.tube(0.025f, 0.5f, {x, 0.06f, 0.35f}, kSteel);
        g.tube(0.029f, 0.03f, {x, 0.06f, 0.59f}, kGunmetal);
    }
    g.block({0.012f, 0.012f, 0.48f}, {0.0f, 0.091f, 0.35f}, kGunmetal);
    g.plate({0.1f, 0.06f, 0.17f}, {0.0f, 0.005f, 0.32f}, accent);
    for (int k = 0; k < 3; ++k) {
        g.block({0.104f, 0.008f, 0.012f}, {0.0f, -0.012f, 0.27f + 0.05f * float(k)}, kBlack);
    }
    g.plate({0.08f, 0.1f, 0.2f}, {0.0f, 0.04f, 0.0f}, kGunmetal);
    g.disc(0.012f, 0.084f, {0.0f, 0.05f, 0.04f}, kSteel, 8);
    gripAndTrigger(g, {0.05f, 0.11f, 0.065f}, kBlack);
    g.plate({0.06f, 0.1f, 0.32f}, {0.0f, -0.025f, -0.25f}, kBlack, {-7.0f, 0.0f, 0.0f});
    for (int k = 0; k < 3; ++k) {
        g.tube(0.011f, 0.05f, {0.034f, -0.02f + 0.022f * float(k), -0.22f}, accent, 6);
    }
    return g.finish();
}

// Gun 4: a heavy gun, twin muzzles in a finned shroud, a red drum, a carry handle.
eng::MeshPtr drumGun(const Vec4& accent) {
    Parts g;
    g.plate({0.12f, 0.14f, 0.36f}, {0.0f, 0.05f, 0.02f}, kGunmetal);
    g.tube(0.05f, 0.3f, {0.0f, 0.06f, 0.35f}, kBlack);
    for (int k = 0; k < 5; ++k) {
        g.tube(0.058f, 0.014f, {0.0f, 0.06f, 0.24f + 0.05f * float(k)}, kSteel);
    }
    for (float x : {-0.022f, 0.022f}) {
        g.tube(0.017f, 0.12f, {x, 0.06f, 0.54f}, kSteel, 8);
    }
    g.plate({0.12f, 0.07f, 0.08f}, {0.0f, 0.06f, 0.62f}, kGunmetal);
    g.block({0.124f, 0.02f, 0.014f}, {0.0f, 0.06f, 0.61f}, kBlack);
    g.block({0.124f, 0.02f, 0.014f}, {0.0f, 0.06f, 0.635f}, kBlack);
    g.disc(0.11f, 0.08f, {0.0f, -0.09f, 0.1f}, accent, 18);
    g.disc(0.06f, 0.09f, {0.0f, -0.09f, 0.1f}, kSteel, 12);
    g.block({0.025f, 0.05f, 0.025f}, {0.0f, 0.145f, -0.05f}, kBlack);
    g.block({0.025f, 0.05f, 0.025f}, {0.0f, 0.145f, 0.12f}, kBlack);
    g.block({0.03f, 0.022f, 0.2f}, {0.0f, 0.175f, 0.035f}, kBlack);
    gripAndTrigger(g, {0.055f, 0.13f, 0.07f}, kBlack);
    g.plate({0.07f, 0.11f, 0.18f}, {0.0f, 0.03f, -0.22f}, kGunmetal);
    g.block({0.08f, 0.14f, 0.03f}, {0.0f, 0.02f, -0.32f}, kBlack);
    return g.finish();
}

// Gun 5: a rotary cannon, three barrels round one axis held by clamps, a motor housing and an
// ammunition box at its side.
eng::MeshPtr rotaryCannon(const Vec4& accent) {
    Parts g;
    constexpr float kAxisY = 0.07f;
    g.tube(0.09f, 0.28f, {0.0f, kAxisY, -0.02f}, kGunmetal, 16);
    g.tube(0.07f, 0.04f, {0.0f, kAxisY, -0.18f}, kBlack, 16);
    for (int k = 0; k < 3; ++k) {
        const float turn = 2.0f * std::numbers::pi_v<float> * float(k) / 3.0f + 0.5f;
        const Vec3 p{0.045f * std::cos(turn), kAxisY + 0.045f * std::sin(turn), 0.4f};
        g.tube(0.021f, 0.52f, p, kSteel, 8);
        g.tube(0.025f, 0.03f, p + Vec3(0.0f, 0.0f, 0.25f), kGunmetal, 8);
    }
    g.tube(0.012f, 0.56f, {0.0f, kAxisY, 0.38f}, kBlack, 6);
    g.tube(0.082f, 0.025f, {0.0f, kAxisY, 0.22f}, kGunmetal, 16);
    g.tube(0.082f, 0.03f, {0.0f, kAxisY, 0.5f}, accent, 16);
    for (float y : {-0.035f, 0.035f}) {
        g.block({0.186f, 0.024f, 0.12f}, {0.0f, kAxisY + y, -0.02f}, accent);
    }
    // The box on the outer side (+x), away from the robot's leg.
    g.plate({0.13f, 0.14f, 0.2f}, {0.17f, 0.02f, -0.02f}, kGunmetal);
    g.block({0.134f, 0.02f, 0.204f}, {0.17f, 0.06f, -0.02f}, accent);
    g.block({0.08f, 0.04f, 0.08f}, {0.09f, 0.05f, 0.02f}, kBlack);
    g.block({0.03f, 0.06f, 0.03f}, {0.0f, 0.19f, -0.08f}, kBlack);
    g.block({0.03f, 0.06f, 0.03f}, {0.0f, 0.19f, 0.08f}, kBlack);
    g.block({0.034f, 0.025f, 0.2f}, {0.0f, 0.225f, 0.0f}, kBlack);
    gripAndTrigger(g, {0.055f, 0.12f, 0.07f}, kBlack);
    return g.finish();
}

eng::MeshPtr buildGun(int gun) {
    const Vec4& accent = kAccents[static_cast<std::size_t>(gun)];
    switch (gun) {
    case 0:
        return pistol(accent);
    case 1:
        return rifle(accent);
    case 2:
        return pumpGun(accent);
    case 3:
        return drumGun(accent);
    default:
        return rotaryCannon(accent);
    }
}

} // namespace

int gunModelIndex(int tankSelected) {
    return tankSelected >= 0 && tankSelected < kGuns ? tankSelected : 0;
}

const eng::MeshPtr& gunModelMesh(int gun) {
    static std::array<eng::MeshPtr, kGuns> made;
    eng::MeshPtr& mesh = made[static_cast<std::size_t>(gunModelIndex(gun))];
    if (!mesh) {
        mesh = buildGun(gunModelIndex(gun));
    }
    return mesh;
}

int chosenGun(const eng::World& world) {
    return gunModelIndex(progress::read(world.store(), progress::TankSelected));
}

std::string gunModelName(int gun) {
    return "Gun" + std::to_string(gunModelIndex(gun) + 1) + "Model";
}

eng::GameObject* addGunModel(eng::World& world, eng::GameObject& parent, int gun, float scale) {
    eng::GameObject* model = world.createObject(gunModelName(gun), &parent);
    model->transform().setLocalScale(Vec3(scale));
    model->addComponent<eng::MeshRenderer>(gunModelMesh(gun));
    return model;
}
