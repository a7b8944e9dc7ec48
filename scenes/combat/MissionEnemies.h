#pragma once

// What grows from mission to mission besides the level rules (the shots' damage of 5, 6, 8 and
// 5, and a clock of 120 s instead of 150 s from level 12 to 16): the range enemies fire from,
// how much it takes to destroy them, how fast they patrol, and where on its route each one
// starts. Found with tools/casual_trials.sh (docs/levels.md has the figures): a casual player
// with the third gun wins every level and keeps about 90, 87, 84 and 76 health on average in
// missions 1 to 4.
struct MissionEnemies {
    float attackRange;
    float maxHealth;
    float walkSpeed;
    // The waypoint of its route an enemy starts on. From mission 3 each starts two waypoints
    // on: robots 1 to 4 at a crossing beside the spawn point, from which they walk to the spawn
    // crossing itself, straight at the player.
    int patrolStart;
};

// The enemies of a level (`LevelSelect`); mission 1's outside the four missions.
const MissionEnemies& missionEnemies(int levelSelect);
