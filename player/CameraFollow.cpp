/*
 * Places the chase camera in lateUpdate, in a fixed order: ease heading and height, set the chase
 * position, let keepOutOfWalls correct it, then let seeThrough judge the final distance.
 * heightBeforeWall_ carries the eased height over to the next frame when a wall moved the camera,
 * so the correction does not feed back into the easing. cameraSwitch only swaps target, distance
 * and height; the new distance applies at once, while heading and height ease over the following
 * frames.
 */
#include "player/CameraFollow.h"

#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <string_view>

namespace {

struct FormView {
    std::size_t entry;
    float distance;
    float height;
};

constexpr FormView kRobotView{0, 7.8f, 2.52f};
constexpr FormView kBikeView{1, 3.88f, 0.73f};
constexpr FormView kCarView{2, 6.99f, 2.39f};
constexpr FormView kHeliView{3, 11.15f, 5.21f};

// Picks the view of the form to come: returning to the robot wins over whatever mode is still set,
// and an unknown mode gives null.
const FormView* viewFor(bool returningToRobot, std::string_view mode) {
    if (returningToRobot) {
        return &kRobotView;
    }
    if (mode == "bike") {
        return &kBikeView;
    }
    if (mode == "car") {
        return &kCarView;
    }
    if (mode == "heli") {
        return &kHeliView;
    }
    return nullptr;
}

bool isPartOf(const eng::GameObject* object, const eng::GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

constexpr float kEyeLift = 0.5f; // the wall test starts above the target's feet

} // namespace

void CameraFollow::start() {
    ENG_REQUIRE_REF("CameraFollow", target);
    ENG_REQUIRE_REF("CameraFollow", targetArray);
}

void CameraFollow::cameraSwitch() {
    const FormView* view = viewFor(RobotTransformationShared::isTransformed,
                                   RobotTransformationShared::transformationMode);
    // Leaves target, distance and height untouched together, so the camera never mixes one form's
    // target with another's view.
    if (!view || view->entry >= targetArray.size()) {
        return;
    }
    distance = view->distance;
    height = view->height;
    target = targetArray[view->entry];
}

void CameraFollow::lateUpdate() {
    const eng::GameObject* followed = target.get();
    if (!followed) {
        return;
    }
    const float dt = time().deltaTime;
    const eng::Vec3 at = followed->transform().position();
    const float wantedHeading = followed->transform().eulerAngles().y + static_cast<float>(angle);
    const float wantedHeight = at.y + height;

    eng::Transform& self = transform();
    float heading = self.eulerAngles().y;
    float currentHeight = heightBeforeWall_.value_or(self.position().y);
    // The share is capped at 1 so that a long frame lands on the goal instead of passing it: at
    // damping 3, a 1/60 s frame closes 0.05 of the gap, while 0.5 s would give 1.5.
    heading = eng::lerpAngle(heading, wantedHeading, std::min(1.0f, rotationDamping * dt));
    currentHeight = eng::lerp(currentHeight, wantedHeight, std::min(1.0f, heightDamping * dt));

    const eng::Quat headingTurn = eng::fromEuler({0.0f, heading, 0.0f});
    eng::Vec3 placed = at - headingTurn * eng::kForward * distance;
    placed.y = currentHeight;
    // Over the shoulder the camera and the point it looks at move aside together, so its heading
    // stays the eased one and the next frame eases on from it.
    const eng::Vec3 aside = headingTurn * eng::Vec3(1.0f, 0.0f, 0.0f) * sideOffsetFor(*followed);
    self.setPosition(placed + aside);
    self.lookAt(at + aside);
    // Cleared once this frame has read it; keepOutOfWalls sets it again only if a wall is in the
    // way, so after a clear frame the easing starts from the camera's own height.
    heightBeforeWall_.reset();
    if (stayOutOfWalls) {
        keepOutOfWalls(*followed, at + aside);
    }
    // Measured after the wall handling, since that is what can bring the camera this close.
    const bool close =
        eng::distance(self.position(), at + eng::Vec3(0.0f, kEyeLift, 0.0f)) < seeThroughWithin;
    seeThrough(close ? target.get() : nullptr);
}

void CameraFollow::seeThrough(eng::GameObject* followed) {
    // Returns when this form is already faded, or when there is nothing to fade or restore. If the
    // faded form is gone, its reference and followed may both be null while faded_ still holds
    // entries; those go on to be restored.
    if (followed == fadedForm_.get() && (followed || faded_.empty())) {
        return;
    }
    for (auto& [renderer, alpha] : faded_) {
        if (eng::MeshRenderer* r = renderer.get()) {
            r->color.a = alpha;
        }
    }
    faded_.clear();
    fadedForm_ = followed;
    if (!followed) {
        return;
    }
    for (eng::MeshRenderer* r : followed->getComponentsInChildren<eng::MeshRenderer>()) {
        faded_.emplace_back(r, r->color.a);
        // Scales the mesh's own alpha, so 0.5 becomes 0.15 at the default setting. It must run
        // once per fade: repeated each frame, 1 would sink to 0.3, 0.09, 0.027.
        r->color.a *= seeThroughAlpha;
    }
}

bool CameraFollow::seesFrom(eng::Vec3 eye, eng::Vec3 camera, const eng::GameObject& followed,
                            eng::PhysicsWorld::RepeatedRay* kept) const {
    eng::PhysicsWorld* physics = world().system<eng::PhysicsWorld>();
    const eng::Vec3 line = camera - eye;
    const float reach = glm::length(line);
    if (!physics || reach < 1e-3f) {
        return true;
    }
    const auto hit =
        kept ? physics->raycast(*kept, eye, line / reach, reach, eng::QueryTriggers::Ignore)
             : physics->raycast(eye, line / reach, reach, eng::QueryTriggers::Ignore);
    // A first hit on the followed form itself, children included, does not count as a wall.
    return !hit || isPartOf(hit->object, followed);
}

float CameraFollow::sideOffsetFor(const eng::GameObject& followed) const {
    const bool followsRobot = targetArray.empty() ? true : targetArray.front().get() == &followed;
    return followsRobot ? shoulderOffset : 0.0f;
}

void CameraFollow::keepOutOfWalls(const eng::GameObject& followed, eng::Vec3 lookAt) {
    eng::PhysicsWorld* physics = world().system<eng::PhysicsWorld>();
    if (!physics) {
        return;
    }
    const eng::Vec3 from = followed.transform().position() + eng::Vec3(0.0f, kEyeLift, 0.0f);
    const eng::Vec3 chased = transform().position();
    if (seesFrom(from, chased, followed, &sightLine_)) {
        return;
    }
    // The chase goes on easing from where it would have been, not from the lifted point.
    heightBeforeWall_ = chased.y;
    // Up over the wall first, in steps, at the chase's own distance.
    constexpr int kRiseSteps = 8;
    // With a limit of 4 the tries are 0.5, 1.0 and so on up to 4.0 above the chase height, and the
    // lowest clear one is taken.
    for (int k = 1; k <= kRiseSteps; ++k) {
        const eng::Vec3 lifted =
            chased + eng::Vec3(0.0f, wallRiseLimit * float(k) / float(kRiseSteps), 0.0f);
        if (seesFrom(from, lifted, followed)) {
            transform().setPosition(lifted);
            transform().lookAt(lookAt);
            return;
        }
    }
    // Too tall: at the highest, in front of the wall, looking down at the target; failing that
    // (a roof), in front of whatever is in the way along the highest line.
    const eng::Vec3 top = chased + eng::Vec3(0.0f, wallRiseLimit, 0.0f);
    eng::Vec3 back = chased - from;
    back.y = 0.0f;
    const float flatReach = glm::length(back);
    if (flatReach > 1e-3f) {
        back /= flatReach;
        const auto wall = physics->raycast(from, back, flatReach, eng::QueryTriggers::Ignore);
        // A wall 5 units away with a margin of 0.4 leaves the camera 4.6 back. The floor of 0.5
        // takes over for walls nearer than 0.9, where the margin would put it almost on top of the
        // target.
        const float keep = wall ? std::max(0.5f, wall->distance - wallMargin) : flatReach;
        eng::Vec3 above = from + back * keep;
        above.y = top.y;
        // The flat ray says nothing about a roof overhead, so the raised point needs its own sight
        // test.
        if (seesFrom(from, above, followed)) {
            transform().setPosition(above);
            transform().lookAt(lookAt);
            return;
        }
    }
    const eng::Vec3 toCamera = top - from;
    const float reach = glm::length(toCamera);
    const eng::Vec3 direction = toCamera / reach;
    const auto hit = physics->raycast(from, direction, reach, eng::QueryTriggers::Ignore);
    const float keep = hit ? std::max(0.5f, hit->distance - wallMargin) : reach;
    // Needs no further sight test: the camera goes on the tested line itself, short of the hit by
    // the margin unless the 0.5 floor applies.
    transform().setPosition(from + direction * keep);
    transform().lookAt(lookAt);
}

void CameraFollow::inspect(eng::Inspector& out) const {
    out.field("distance", static_cast<double>(distance));
    out.field("height", static_cast<double>(height));
    out.field("shoulderOffset", static_cast<double>(shoulderOffset));
    out.field("target", target ? std::string_view(target->name()) : "");
}
