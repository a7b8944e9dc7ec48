#pragma once

#include "platform/World.h"
#include "platform/render/Mesh.h"

#include <string>

// The five guns as models, by the gun screen's "TankSelected" (0 to 4): 1 a pistol, 2 a
// scoped rifle, 3 a double-barrelled pump gun, 4 a drum-fed heavy gun with a finned shroud,
// 5 a three-barrelled rotary cannon. As many barrels show as the gun fires shots a volley.
// All share one metal palette (light steel, gunmetal, black) and each has one accent colour of
// its own, in the mesh's vertex colours, so a renderer draws it untinted.
//
// A model lies along +Z, muzzle forward, in the robot's metres (a 2.2 m robot holds it), with
// its origin where the hand closes on the grip. Each is one merged mesh, made on first use and
// kept for the run, so the gun screen and every robot that carries the gun share it.
//
//     addGunModel(world, *hand, chosenGun(world), 1.0f); // "Gun3Model" for "TankSelected" 2
const eng::MeshPtr& gunModelMesh(int gun);

// "Gun1Model" … "Gun5Model": the model's object on the gun screen and in a robot's hand.
std::string gunModelName(int gun);

// A gun out of range (a damaged "TankSelected") is the first gun; the level's weapon says so in
// the log when it arms.
int gunModelIndex(int tankSelected);

// The gun "TankSelected" names, by `gunModelIndex`: the one the player's robot carries.
int chosenGun(const eng::World& world);

// Hangs the model of `gun` under `parent` at `scale`, named by `gunModelName`.
eng::GameObject* addGunModel(eng::World& world, eng::GameObject& parent, int gun, float scale);
