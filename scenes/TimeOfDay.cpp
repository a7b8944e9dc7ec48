/*
 * Turns a campaign level into one of four times of day and builds the object that lights the scene
 * for it. addSun reads one row of a constant table and copies it into a light, a fog, a sky and a
 * TimeOfDay component on a single new object. That component passes the emissive scale to the
 * renderer in start() and resets it in onDestroy(). The enum's value is the row index, so the rows
 * must keep the order of DayTime.
 */
#include "scenes/TimeOfDay.h"

#include "core/Campaign.h"
#include "platform/GameObject.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sky.h"

namespace {

using eng::Vec3;

// By day the sun stands high; at dusk it sets in the west and at dawn it rises in the east,
// both low and warm, with long shadows; at night a pale moon leaves the street lamps and the
// windows to light the streets. Fog closes in as the light goes.
const DayTimeLook kLooks[] = {
    {.sunAngles = {50.0f, 35.0f, 0.0f},
     .sunColor = {1.0f, 0.96f, 0.9f},
     .sunIntensity = 1.0f,
     .skyLight = {0.42f, 0.47f, 0.56f},
     .groundLight = {0.3f, 0.28f, 0.26f},
     .zenith = {0.28f, 0.48f, 0.8f},
     .horizon = {0.7f, 0.8f, 0.9f},
     .glow = {0.3f, 0.25f, 0.15f},
     .fogStart = 60.0f,
     .fogEnd = 320.0f,
     // By day lit windows and shop signs only show a little brighter than their walls.
     .emissiveScale = 0.15f},
    {.sunAngles = {14.0f, 255.0f, 0.0f},
     .sunColor = {1.0f, 0.62f, 0.36f},
     .sunIntensity = 0.95f,
     .skyLight = {0.34f, 0.3f, 0.42f},
     .groundLight = {0.27f, 0.2f, 0.17f},
     .zenith = {0.16f, 0.2f, 0.42f},
     .horizon = {0.92f, 0.56f, 0.4f},
     .glow = {0.55f, 0.3f, 0.1f},
     .fogStart = 50.0f,
     .fogEnd = 300.0f,
     .emissiveScale = 0.5f},
    {.sunAngles = {55.0f, 120.0f, 0.0f},
     .sunColor = {0.5f, 0.6f, 0.85f},
     .sunIntensity = 0.4f,
     .skyLight = {0.13f, 0.16f, 0.26f},
     .groundLight = {0.1f, 0.09f, 0.09f},
     .zenith = {0.01f, 0.02f, 0.07f},
     .horizon = {0.09f, 0.11f, 0.19f},
     .glow = {0.05f, 0.06f, 0.09f},
     .fogStart = 40.0f,
     .fogEnd = 260.0f,
     .emissiveScale = 1.0f},
    {.sunAngles = {16.0f, 80.0f, 0.0f},
     .sunColor = {1.0f, 0.78f, 0.62f},
     .sunIntensity = 0.85f,
     .skyLight = {0.38f, 0.37f, 0.48f},
     .groundLight = {0.26f, 0.23f, 0.23f},
     .zenith = {0.3f, 0.4f, 0.66f},
     .horizon = {0.95f, 0.74f, 0.64f},
     .glow = {0.45f, 0.3f, 0.18f},
     .fogStart = 45.0f,
     .fogEnd = 300.0f,
     .emissiveScale = 0.3f},
};

} // namespace

// Day leaves the switch and shares the final return, so a value outside the enum also reads as
// "day".
std::string_view dayTimeName(DayTime time) {
    switch (time) {
    case DayTime::Day:
        break;
    case DayTime::Dusk:
        return "dusk";
    case DayTime::Night:
        return "night";
    case DayTime::Dawn:
        return "dawn";
    }
    return "day";
}

DayTime dayTimeOfLevel(int level) {
    // If kMissions grew, the entries without a value here would be zero, which is Day; if it
    // shrank below four, this would not compile.
    constexpr DayTime kByMission[campaign::kMissions] = {DayTime::Day, DayTime::Dusk,
                                                         DayTime::Night, DayTime::Dawn};
    const int mission = campaign::missionOf(level);
    // Missions count from 1 and the array from 0: mission 3 reads entry 2, Night. A mission of 0
    // must be caught first, or the index would be -1.
    return mission == 0 ? DayTime::Day : kByMission[mission - 1];
}

// `time` must be one of the four enumerators, as nothing checks the index. The reference points
// into a constant table and stays valid for the whole run.
const DayTimeLook& dayTimeLook(DayTime time) {
    return kLooks[static_cast<int>(time)];
}

// Reads the field once, so it has to be filled in before this runs; a later change does not reach
// the renderer by itself.
void TimeOfDay::start() {
    if (auto* renderer = world().system<eng::Renderer>()) {
        renderer->setEmissiveScale(emissiveScale);
    }
}

void TimeOfDay::onDestroy() {
    if (auto* renderer = world().system<eng::Renderer>()) {
        renderer->setEmissiveScale(dayTimeLook(DayTime::Day).emissiveScale);
    }
}

void TimeOfDay::inspect(eng::Inspector& out) const {
    out.field("timeOfDay", timeOfDay);
    out.field("emissiveScale", static_cast<double>(emissiveScale));
}

eng::GameObject* addSun(eng::World& world, DayTime time) {
    const DayTimeLook& look = dayTimeLook(time);
    eng::GameObject* sun = world.createObject("Sun");
    sun->transform().setEulerAngles(look.sunAngles);
    auto* light = sun->addComponent<eng::Light>();
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    light->skyLight = look.skyLight;
    light->groundLight = look.groundLight;
    auto* fog = sun->addComponent<eng::Fog>();
    // Fog in the horizon's colour lets distant buildings fade into the sky instead of standing out
    // against it.
    fog->color = look.horizon;
    fog->start = look.fogStart;
    fog->end = look.fogEnd;
    auto* sky = sun->addComponent<eng::Sky>();
    sky->zenith = look.zenith;
    sky->horizon = look.horizon;
    sky->glow = look.glow;
    auto* state = sun->addComponent<TimeOfDay>();
    // A string_view does not turn into a std::string implicitly, hence the explicit copy.
    state->timeOfDay = std::string(dayTimeName(time));
    state->emissiveScale = look.emissiveScale;
    return sun;
}
