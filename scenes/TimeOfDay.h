#pragma once

#include "platform/Component.h"
#include "platform/World.h"

#include <string>
#include <string_view>

// The times of day the city is seen at; the story moves from one to the next mission by
// mission: the first is fought by day, the second at dusk, the third at night and the last at
// dawn.
enum class DayTime { Day, Dusk, Night, Dawn };

// The light, the sky and the air of one time of day.
struct DayTimeLook {
    eng::Vec3 sunAngles; // the sun's (the moon's) Euler angles, degrees
    eng::Vec3 sunColor;
    float sunIntensity;
    eng::Vec3 skyLight, groundLight; // the hemisphere's ambient from above and from below
    eng::Vec3 zenith, horizon, glow; // the sky; the fog takes the horizon's colour
    float fogStart, fogEnd;
    float emissiveScale; // how brightly lamps and lit windows shine
};

std::string_view dayTimeName(DayTime time); // "day", "dusk", "night", "dawn"
// The time of day of a level of the campaign (`LevelSelect`, 1-20); day outside them.
DayTime dayTimeOfLevel(int level);
const DayTimeLook& dayTimeLook(DayTime time);

// The scene's time of day, named in the state dump (`TimeOfDay.timeOfDay`), with the
// emissive scale it gives the renderer while the scene stands.
//   start()      sets the renderer's emissive scale (a headless run has no renderer; the
//                first scene is built before the window's renderer exists).
//   onDestroy()  puts it back to the day's, so the next scene starts unlit.
class TimeOfDay : public eng::Component {
public:
    std::string timeOfDay = "day";
    float emissiveScale = 0.0f;

    void start() override;
    void onDestroy() override;
    void inspect(eng::Inspector& out) const override;
};

// The sun ("Sun": its Light, with the Fog, the Sky and the TimeOfDay) of `time`.
eng::GameObject* addSun(eng::World& world, DayTime time);
