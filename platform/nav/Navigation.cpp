/*
 * Keeps a scene's navigation mesh and moves its agents over it with Detour's crowd. A build loads
 * or makes the mesh, then sets up the query, the crowd and the surface heights together, and they
 * are dropped together. Each frame with a positive time step first puts unplaced agents into the
 * crowd and passes on their changed parameters, then steps the crowd, then copies the results to
 * the transforms. An agent's crowd index ties it to the current crowd; -1 means it is not in one.
 * Destinations live in the agent, so one may be set before the agent is placed and is requested on
 * placement.
 */
#include "platform/nav/Navigation.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuild.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/SurfaceHeight.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace eng {
namespace {

// A path search that runs out of these nodes ends early with a partial path, which findPath then
// turns into an empty result.
constexpr int kQueryNodes = 2048;
// Caps both the polygons of a path and the corners taken from it, so one size serves both buffers
// in findPath.
constexpr int kMaxPathPolys = 256;
// Below this length of path left an agent counts as arrived; the crowd's braking only
// approaches the end point, it never quite lands on it.
constexpr float kArriveDistance = 0.05f;
// A destination that moves less than this keeps its path and only slides its end point (a
// patrol's marker drifts a little every frame).
constexpr float kTargetSlide = 1.0f;

// Very large coordinates are cut off at the buffer's end by snprintf, not written past it.
std::string describe(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return text;
}

std::string quoted(const NavMeshAgent& agent) {
    return "NavMeshAgent \"" + agent.gameObject().name() + "\"";
}

Vec3 toVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// findRandomPoint takes a plain function; this is the state it draws from.
std::uint32_t* gRandomState = nullptr;
// A xorshift step, then the top 24 bits divided by 2^24, which a float holds exactly: the result
// can be 0 but never reaches 1. The state must not be zero, because the shifts would then give
// zero for ever.
float nextRandom() {
    std::uint32_t& s = *gRandomState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) / 16777216.0f;
}

// The states between asking for a target and having a path to it. No target, a failed one and a
// valid one all count as not pending.
bool pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

} // namespace

// What depends on one built mesh, held together so that clear can drop it in one step. The query
// and the crowd point into navMesh, so they must not outlive it.
struct Navigation::Mesh {
    nav::NavMeshPtr navMesh;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    nav::SurfaceHeight surface;

    // The body runs before the members are destroyed, so the crowd and the query go while the mesh
    // they refer to still exists. Detour's free functions accept null, which covers a build that
    // failed halfway.
    ~Mesh() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
};

Navigation::Navigation(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

// Agents may outlive the system, so their back pointers and indices are reset here; their own
// methods test both before touching the crowd.
Navigation::~Navigation() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->navigation_ = nullptr;
    }
}

// The hash is written as 16 hex digits with leading zeros, so names have a fixed length: a hash of
// 0x2a gives the prefix followed by 000000000000002a.bin.
std::filesystem::path Navigation::cacheFile(const TriangleMesh& walkable,
                                            const NavSettings& settings) const {
    if (cacheDir_.empty()) {
        return {};
    }
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx.bin",
                  static_cast<unsigned long long>(nav::buildHash(walkable, settings)));
    return cacheDir_ / (std::string(kCacheFilePrefix) + hash);
}

bool Navigation::build(const TriangleMesh& walkable, const NavSettings& settings) {
    // Clearing first means that every failure below leaves no mesh and no agent with an index into
    // an old crowd.
    clear();
    settings_ = settings;
    const std::uint64_t hash = nav::buildHash(walkable, settings);
    const std::filesystem::path file = cacheFile(walkable, settings);
    std::string why;
    nav::NavMeshPtr navMesh;
    std::error_code ec;
    // The error code overload keeps a file system error from throwing; such an error reads as "no
    // file" and the mesh is built instead.
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        navMesh = nav::loadNavMesh(file, hash, why);
        if (navMesh) {
            fromCache_ = true;
        } else {
            logWarning("navigation cache " + file.string() + " is unusable (" + why +
                       "); building the mesh again");
        }
    }
    if (!navMesh) {
        navMesh = nav::buildNavMesh(walkable, settings, why);
        if (!navMesh) {
            logError("navigation mesh cannot be built: " + why + "; agents stand still");
            return false;
        }
        // A failed write costs only the next start's time: the mesh in memory is complete and is
        // used all the same.
        if (!file.empty() && !nav::saveNavMesh(*navMesh, hash, file, why)) {
            logWarning("navigation cache not written: " + why);
        }
    }
    // Assembled in a local and moved to mesh_ only when everything is set up, so other methods can
    // take a non-null mesh_ to mean a working query and crowd.
    auto mesh = std::make_unique<Mesh>();
    mesh->navMesh = std::move(navMesh);
    mesh->query = dtAllocNavMeshQuery();
    mesh->crowd = dtAllocCrowd();
    if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->navMesh.get(), kQueryNodes)) ||
        !mesh->crowd ||
        !mesh->crowd->init(std::max(settings.maxAgents, 1), std::max(settings.agentRadius, 0.1f),
                           mesh->navMesh.get())) {
        logError("navigation mesh cannot be built: Detour could not set up its queries; agents "
                 "stand still");
        // The mesh may have come from the cache before this step failed; without a mesh the flag
        // must not stay set.
        fromCache_ = false;
        return false;
    }
    mesh->surface = nav::SurfaceHeight(walkable, settings.maxSlope);
    mesh_ = std::move(mesh);
    return true;
}

// Needs a mesh. With a cell height of 0.1, a mesh point at height 5.1 accepts surfaces from 4.9 to
// 5.2, which leaves out the floor below a bridge. When no triangle lies in that range the mesh
// height is kept.
Vec3 Navigation::ground(Vec3 onMesh) const {
    // The mesh lies up to a cell height above the surface; detail heights err by about as much.
    if (auto h =
            mesh_->surface.heightAt(onMesh, settings_.cellHeight, settings_.cellHeight * 2.0f)) {
        onMesh.y = *h;
    }
    return onMesh;
}

// The indices belong to the crowd that is about to go, so they are reset with it. The agents stay
// in the list, and afterUpdate places them again once there is a new mesh.
void Navigation::clear() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
    }
    mesh_.reset();
    fromCache_ = false;
}

// Returns the polygon reference along with the point, since path requests need both. Finding
// nothing in the box is a success to Detour with a zero reference, so status and reference are
// both tested; `snapped` is written only on a hit.
unsigned long long Navigation::snap(Vec3 point, Vec3& snapped) const {
    if (!mesh_) {
        return 0;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    const Vec3 extents = settings_.queryExtents;
    if (dtStatusFailed(
            mesh_->query->findNearestPoly(&point.x, &extents.x, &mesh_->filter, &ref, nearest)) ||
        !ref) {
        return 0;
    }
    snapped = toVec(nearest);
    return ref;
}

std::optional<Vec3> Navigation::sampleNearest(Vec3 point) const {
    return sampleNearest(point, settings_.queryExtents);
}

std::optional<Vec3> Navigation::sampleNearest(Vec3 point, Vec3 halfExtents) const {
    if (!mesh_) {
        return std::nullopt;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(mesh_->query->findNearestPoly(&point.x, &halfExtents.x, &mesh_->filter, &ref,
                                                     nearest)) ||
        !ref) {
        return std::nullopt;
    }
    return ground(toVec(nearest));
}

std::optional<Vec3> Navigation::randomPoint() {
    if (!mesh_) {
        return std::nullopt;
    }
    // Set just around the call, so the plain function draws from this object's state and each
    // Navigation keeps its own sequence.
    gRandomState = &randomState_;
    dtPolyRef ref = 0;
    float point[3];
    const dtStatus status = mesh_->query->findRandomPoint(&mesh_->filter, nextRandom, &ref, point);
    gRandomState = nullptr;
    if (dtStatusFailed(status) || !ref) {
        return std::nullopt;
    }
    return ground(toVec(point));
}

std::vector<Vec3> Navigation::findPath(Vec3 from, Vec3 to) const {
    Vec3 start, end;
    const dtPolyRef startRef = static_cast<dtPolyRef>(snap(from, start));
    const dtPolyRef endRef = static_cast<dtPolyRef>(snap(to, end));
    if (!startRef || !endRef) {
        return {};
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    // Detour reports success even for a partial path that ends at the reachable polygon nearest
    // the goal. Comparing the last polygon with endRef turns those away, as well as paths cut off
    // at the buffer's size.
    if (dtStatusFailed(mesh_->query->findPath(startRef, endRef, &start.x, &end.x, &mesh_->filter,
                                              polys, &count, kMaxPathPolys)) ||
        count == 0 || polys[count - 1] != endRef) {
        return {};
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points. They stay at mesh height, while the
    // sampling methods go through ground.
    if (dtStatusFailed(mesh_->query->findStraightPath(&start.x, &end.x, polys, count, corners,
                                                      nullptr, nullptr, &cornerCount,
                                                      kMaxPathPolys))) {
        return {};
    }
    std::vector<Vec3> path;
    for (int i = 0; i < cornerCount; ++i) {
        path.push_back(toVec(corners + 3 * i));
    }
    return path;
}

// Counts the agents that are in the crowd, not those merely attached and waiting for a place.
std::size_t Navigation::agentCount() const {
    return static_cast<std::size_t>(
        std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->crowdIndex_ >= 0; }));
}

void Navigation::attach(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

// Leaves the crowd before the list, so no crowd slot stays taken by an agent that nobody updates.
void Navigation::detach(NavMeshAgent& agent) {
    unplace(agent);
    std::erase(agents_, &agent);
}

// Needs a mesh and an agent outside the crowd. The base offset is taken off here and added back in
// follow. A failure leaves the index at -1, so afterUpdate tries again every frame; the flag keeps
// that to one warning until a placement succeeds.
void Navigation::place(NavMeshAgent& agent) {
    const Vec3 at = agent.transform().position() - Vec3(0.0f, agent.baseOffset, 0.0f);
    Vec3 snapped;
    if (!snap(at, snapped)) {
        if (!agent.placeProblemLogged_) {
            logWarning(quoted(agent) + " at " + describe(at) +
                       " is not on the navigation mesh; it stands still");
            agent.placeProblemLogged_ = true;
        }
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // walls and 15 units ahead for shortcuts. syncParameters uses the same factors.
    params.collisionQueryRange = agent.radius * 12.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    params.separationWeight = 2.0f;
    const int index = mesh_->crowd->addAgent(&snapped.x, &params);
    if (index < 0) {
        if (!agent.placeProblemLogged_) {
            logWarning(quoted(agent) + ": the crowd is full (" +
                       std::to_string(settings_.maxAgents) + " agents); it stands still");
            agent.placeProblemLogged_ = true;
        }
        return;
    }
    agent.placeProblemLogged_ = false;
    agent.crowdIndex_ = index;
    agent.sentSpeed_ = -1.0f; // pushes the full parameters, stop flag included
    agent.lastWritten_ = agent.transform().position();
    syncParameters(agent);
    // A destination set before placement, or kept while the agent was out of the crowd, is asked
    // for now, as a new crowd slot has no target.
    if (agent.hasDestination_ && !agent.arrived_) {
        requestDestination(agent);
    }
}

void Navigation::unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && mesh_) {
        mesh_->crowd->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
}

// Compares with the values last sent, so an unchanged agent costs no crowd call. Stopping is a top
// speed of 0 and not a dropped target, so an agent that is released goes on along its path.
void Navigation::syncParameters(NavMeshAgent& agent) {
    const float maxSpeed = agent.stopped_ ? 0.0f : agent.speed;
    if (maxSpeed == agent.sentSpeed_ && agent.acceleration == agent.sentAcceleration_ &&
        agent.radius == agent.sentRadius_ && agent.height == agent.sentHeight_) {
        return;
    }
    // Starts from the crowd's own copy, so the avoidance type and separation weight set in place
    // survive the update.
    dtCrowdAgentParams params = mesh_->crowd->getAgent(agent.crowdIndex_)->params;
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = maxSpeed;
    params.collisionQueryRange = agent.radius * 12.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    // The avoidance sampler divides by the top speed; a stopped agent does not steer anyway.
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (maxSpeed > 0.0f) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    mesh_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.sentSpeed_ = maxSpeed;
    agent.sentAcceleration_ = agent.acceleration;
    agent.sentRadius_ = agent.radius;
    agent.sentHeight_ = agent.height;
}

// Slides the end of the present path for a small move and asks for a new path otherwise. A move of
// 0.3 tries the slide; a move of 1.5 goes straight to a new request.
bool Navigation::requestDestination(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) {
        return true; // asked for again once the agent is on the mesh
    }
    dtCrowdAgent* ag = mesh_->crowd->getEditableAgent(agent.crowdIndex_);
    const Vec3 target = agent.destination_;
    // moveTargetPosition walks the end point along the mesh and may stop at an edge short of the
    // goal, so the point it reached is compared with the target. Only a slide that got there
    // counts; if not, the full request below replaces the path.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef &&
        distance(toVec(ag->targetPos), target) < kTargetSlide &&
        ag->corridor.moveTargetPosition(&target.x, mesh_->query, &mesh_->filter) &&
        distance(toVec(ag->corridor.getTarget()), target) < 0.01f) {
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
        return true;
    }
    return mesh_->crowd->requestMoveTarget(
        agent.crowdIndex_, static_cast<dtPolyRef>(agent.destinationRef_), &target.x);
}

// Adds up the crowd's upcoming corners, starting at the agent: corners 3 and then 4 units further
// on give 7. Without usable corners it falls back to the straight line, which can be shorter than
// the real way.
float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) {
        return 0.0f;
    }
    if (agent.crowdIndex_ < 0 || !mesh_) {
        return distance(agent.transform().position(), agent.destination_);
    }
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(agent.crowdIndex_);
    Vec3 from = toVec(ag->npos);
    // Until the target is valid the corners may not lead to this destination, so they are not
    // summed.
    if (agent.arrived_ || ag->ncorners == 0 || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return distance(from, agent.destination_);
    }
    float length = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 corner = toVec(ag->cornerVerts + 3 * i);
        length += distance(from, corner);
        from = corner;
    }
    // The crowd keeps only the next few corners; when the last one is not the path's end, the rest
    // has to be estimated.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        length +=
            distance(from, toVec(ag->targetPos)); // corners past the fourth: as the crow flies
    }
    return length;
}

// Runs after the crowd's steps, for placed agents only. Arrival is judged on a valid target alone,
// because the straight-line fallback could look short while a path is still being searched.
void Navigation::follow(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = mesh_->crowd->getAgent(agent.crowdIndex_);
    if (agent.hasDestination_ && !agent.arrived_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            if (!agent.destinationProblemLogged_) {
                logWarning(quoted(agent) + ": no path to " + describe(agent.destination_) +
                           "; it stands still");
                agent.destinationProblemLogged_ = true;
            }
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                   remainingDistance(agent) <= std::max(agent.stoppingDistance, kArriveDistance)) {
            agent.arrived_ = true;
            // Takes the target from the crowd so it stops steering; the agent keeps its
            // destination and arrived flag, which setDestination checks.
            mesh_->crowd->resetMoveTarget(agent.crowdIndex_);
        }
    }
    Transform& t = agent.transform();
    const Vec3 position = ground(toVec(ag->npos)) + Vec3(0.0f, agent.baseOffset, 0.0f);
    t.setPosition(position);
    // Read back from the transform, so that rounding on the way through it is not taken for a move
    // by hand in the next frame.
    agent.lastWritten_ = t.position();
    const Vec3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    // Below this speed the direction is mostly noise and the agent would twitch, so it keeps its
    // facing.
    if (agent.updateRotation && glm::length(flat) > 0.05f) {
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), agent.angularSpeed * dt));
    }
}

void Navigation::afterUpdate(World&, float dt) {
    // With no time passing nothing is written, so a move by hand during a pause is still noticed
    // on the next running frame.
    if (!mesh_ || agents_.empty() || dt <= 0.0f) {
        return;
    }
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0 &&
            distance(agent->transform().position(), agent->lastWritten_) > 1e-3f) {
            unplace(*agent); // moved by hand: the agent goes where the object went
        }
        if (agent->crowdIndex_ < 0) {
            place(*agent);
        }
        if (agent->crowdIndex_ >= 0) {
            syncParameters(*agent);
        }
    }
    // Splits the frame into equal steps no longer than the limit: 0.12 seconds gives ceil(2.4) = 3
    // steps of 0.04.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
    detourTime_.time([&] {
        for (int i = 0; i < steps; ++i) {
            mesh_->crowd->update(dt / static_cast<float>(steps), nullptr);
        }
    });
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0) {
            follow(*agent, dt);
        }
    }
}

void Navigation::sceneUnloading(World&) {
    clear();
}

// --- the agent's operations that need the mesh ---

bool NavMeshAgent::setDestination(Vec3 worldPoint) {
    // An agent not yet attached finds the system through its world, so the point can be checked
    // and snapped before the agent is placed.
    Navigation* nav = navigation_ ? navigation_ : world().system<Navigation>();
    if (!nav || !nav->mesh_) {
        if (!destinationProblemLogged_) {
            logWarning(quoted(*this) + ": no navigation mesh; it stands still");
            destinationProblemLogged_ = true;
        }
        return false;
    }
    if (hasDestination_ && arrived_ && distance(worldPoint, destination_) < 0.01f) {
        return true; // already there
    }
    Vec3 snapped;
    const unsigned long long ref = nav->snap(worldPoint, snapped);
    if (!ref) {
        if (!destinationProblemLogged_) {
            logWarning(quoted(*this) + ": destination " + describe(worldPoint) +
                       " is off the navigation mesh; it stands still");
            destinationProblemLogged_ = true;
        }
        // A refused point also cancels the old destination, so the agent does not walk on to a
        // goal its caller has replaced.
        resetPath();
        return false;
    }
    destinationProblemLogged_ = false;
    destination_ = snapped;
    destinationRef_ = ref;
    hasDestination_ = true;
    arrived_ = false;
    // True means the point is on the mesh, not that a path exists; a failed search shows up later
    // in follow.
    if (navigation_) {
        navigation_->requestDestination(*this);
    }
    return true;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (navigation_ && navigation_->mesh_ && crowdIndex_ >= 0) {
        navigation_->mesh_->crowd->resetMoveTarget(crowdIndex_);
    }
}

// A path still being searched counts as well, so this is true whenever pathPending is; a failed
// search counts as none.
bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || arrived_ || crowdIndex_ < 0 || !navigation_ || !navigation_->mesh_) {
        return false;
    }
    const unsigned char state = navigation_->mesh_->crowd->getAgent(crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_VALID || pending(state);
}

bool NavMeshAgent::pathPending() const {
    if (!hasDestination_ || arrived_ || crowdIndex_ < 0 || !navigation_ || !navigation_->mesh_) {
        return false;
    }
    return pending(navigation_->mesh_->crowd->getAgent(crowdIndex_)->targetState);
}

// Zero also stands for "no destination" and "not attached", so it does not by itself show arrival.
float NavMeshAgent::remainingDistance() const {
    return navigation_ ? navigation_->remainingDistance(*this) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
    if (crowdIndex_ < 0 || !navigation_ || !navigation_->mesh_) {
        return Vec3(0.0f);
    }
    return toVec(navigation_->mesh_->crowd->getAgent(crowdIndex_)->vel);
}

} // namespace eng
