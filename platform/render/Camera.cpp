/*
 * Turns a camera's pose and lens settings into matrices, screen points and rays, and finds the
 * camera that picking goes through. Cameras enter and leave a list shared by all worlds in
 * onEnable and onDisable, which also advance a change counter. The picking search caches its
 * sorted cameras and compares that counter and the world's tree version to know when to sort
 * again.
 */
#include "platform/render/Camera.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/ActiveList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

Mat4 Camera::viewMatrix() const {
    // Built from position and rotation only, so the object's scale does not distort the view.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const Vec4 clip =
        projectionMatrix(screenSize.x / screenSize.y) * viewMatrix() * Vec4(world, 1.0f);
    // On the plane through the camera w is 0 and the divide below would blow up; only the depth
    // means anything there.
    if (std::abs(clip.w) < 1e-6f) {
        return {0.0f, 0.0f, local.z};
    }
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Screen y runs down while ndc y runs up, hence the minus: on an 800 x 600 screen ndc (0, 0)
    // gives (400, 300) and ndc y = 1 gives 0. A point behind the camera still gets an x and y, so
    // callers must check that z is positive.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, local.z};
}

Ray Camera::screenPointToRay(Vec2 screen, Vec2 screenSize) const {
    const float ndcX = screen.x / screenSize.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / screenSize.y * 2.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float aspect = screenSize.x / screenSize.y;
    // A point on the plane one unit ahead. At 60 degrees and 800 x 400, the middle of the right
    // edge has ndc (1, 0) and gives (0.577 * 2, 0, 1), turned into world space below. The ray
    // starts at the camera itself, not at the near plane.
    const Vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

namespace {
// Advanced when a camera of any world is shown or hidden; picking compares it with the value its
// cached order was made at.
std::uint64_t gShownCamerasChanged = 0;
}

void Camera::onEnable() {
    ++gShownCamerasChanged;
    activeList<Camera>().add(this);
}

void Camera::onDisable() {
    ++gShownCamerasChanged;
    activeList<Camera>().remove(this);
}

const WalkSafeList<Camera>& Camera::active() {
    return activeList<Camera>();
}

namespace {

// Where an object stands in hierarchy order: its root's place, then each child's place.
std::vector<std::size_t> placeInHierarchy(const World& world, const GameObject& object) {
    std::vector<std::size_t> place;
    const GameObject* o = &object;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        place.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), o) -
                                                 siblings.begin()));
    }
    const auto& roots = world.roots();
    place.push_back(
        static_cast<std::size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    // The walk goes from the object up to its root, so the places are turned round to compare from
    // the root down. The third child of the second root gives {1, 2}, which sorts after its
    // parent's {1} and before the next root's {2}.
    std::reverse(place.begin(), place.end());
    return place;
}

} // namespace

Camera* Camera::picking(const World& world) {
    // Several components ask every frame, so this looks at the shown cameras only (a handful)
    // rather than at every object; they are put in hierarchy order, where the first one counts,
    // and kept in it until the tree or the shown cameras change.
    struct Order {
        const World* world = nullptr;
        std::uint64_t tree = 0, cameras = 0;
        std::vector<Camera*> shown;
    };
    thread_local Order order;
    // The cache holds one world at a time, so asking for two worlds in turn sorts again at each
    // switch.
    if (order.world != &world || order.tree != world.treeVersion() ||
        order.cameras != gShownCamerasChanged) {
        std::vector<std::pair<std::vector<std::size_t>, Camera*>> placed;
        for (Camera* c : active()) {
            if (&c->world() == &world) {
                placed.emplace_back(std::vector<std::size_t>{}, c);
            }
        }
        // A single camera needs no place, which saves the walk up the tree.
        if (placed.size() > 1) {
            for (auto& [place, c] : placed) {
                place = placeInHierarchy(world, c->gameObject());
            }
            // Stable: cameras on one object keep the order they were added in.
            std::stable_sort(placed.begin(), placed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        order = {&world, world.treeVersion(), gShownCamerasChanged, {}};
        for (const auto& each : placed) {
            order.shown.push_back(each.second);
        }
    }
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    for (Camera* c : order.shown) {
        // The cached order says nothing of these flags, so they are read at each call.
        if (!c->enabled() || !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (c->usedForPicking) {
            return c;
        }
        // A tagged camera cannot be returned yet, because one marked usedForPicking may still
        // follow.
        if (!tagged && c->gameObject().compareTag("MainCamera")) {
            tagged = c;
        }
        if (!any) {
            any = c;
        }
    }
    // Null when the world has no shown camera.
    return tagged ? tagged : any;
}

} // namespace eng
