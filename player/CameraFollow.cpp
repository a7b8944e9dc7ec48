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
    heightBeforeWall_.reset();
    if (stayOutOfWalls) {
        keepOutOfWalls(*followed, at + aside);
    }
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
    const eng::Vec3 at = followed.transform().position();
    const eng::Vec3 from = at + eng::Vec3(0.0f, kEyeLift, 0.0f);
    const eng::Vec3 toCamera = transform().position() - from;
    const float reach = glm::length(toCamera);
    if (reach < 1e-3f) {
        return;
    }
    const eng::Vec3 direction = toCamera / reach;
    const auto hit = physics->raycast(from, direction, reach, eng::QueryTriggers::Ignore);
    if (!hit || isPartOf(hit->object, followed)) {
        return;
    }
    // The chase goes on easing from where it would have been, not from the pulled-in point.
    heightBeforeWall_ = transform().position().y;
    transform().setPosition(from + direction * std::max(0.5f, hit->distance - wallMargin));
    transform().lookAt(lookAt);
}

void CameraFollow::inspect(eng::Inspector& out) const {
    out.field("distance", static_cast<double>(distance));
    out.field("height", static_cast<double>(height));
    out.field("shoulderOffset", static_cast<double>(shoulderOffset));
    out.field("target", target ? std::string_view(target->name()) : "");
}
