#pragma once

#include "platform/Component.h"

namespace eng {

class Navigation;

// Walks its object over the navigation mesh towards a destination, avoiding other agents.
// While enabled the object's world position follows the agent (with `baseOffset` above the
// walkable surface) and, with `updateRotation`, the object turns at `angularSpeed` to face its
// motion. Moving the object by hand puts the agent where it was moved. Disabled, the agent
// leaves the crowd and the object stays where it is; enabled again it goes on towards the
// destination it had.
// Lifecycle: onEnable joins the world's Navigation (an error line when the world has none),
// onDisable leaves it.
class NavMeshAgent : public Component {
public:
    // Settings, read every frame.
    float speed = 3.5f;          // the most units per second
    float acceleration = 8.0f;   // units per second squared
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updateRotation = true;

    // Heads for the mesh point nearest to `worldPoint`. False, with a log line and the agent
    // standing still, when the point is off the mesh or there is no mesh.
    bool setDestination(Vec3 worldPoint);
    // The snapped destination of the last accepted setDestination.
    Vec3 destination() const { return destination_; }
    // Drops the destination; the agent slows to a stop.
    void resetPath();
    // Stop slows the agent to a stop and keeps its path; resume goes on along it.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }

    // A destination is set and a path towards it is known (false once it has arrived).
    bool hasPath() const;
    // The path to the destination is still being searched.
    bool pathPending() const;
    // The length of the path left to the destination; 0 without one.
    float remainingDistance() const;
    // The agent's velocity in world units per second (zero while off the crowd).
    Vec3 velocity() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    void inspect(Inspector& out) const override;

private:
    friend class Navigation;

    Navigation* navigation_ = nullptr;
    int crowdIndex_ = -1;
    Vec3 destination_{0.0f};
    unsigned long long destinationRef_ = 0;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool placeProblemLogged_ = false;
    bool destinationProblemLogged_ = false;
    Vec3 lastWritten_{0.0f};
    // The crowd parameters last handed to the crowd, to push only changes.
    float sentSpeed_ = -1.0f, sentAcceleration_ = -1.0f, sentRadius_ = -1.0f, sentHeight_ = -1.0f;
};

} // namespace eng
