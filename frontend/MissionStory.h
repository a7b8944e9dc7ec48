#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Task.h"

#include <string>
#include <vector>

namespace eng {
class SoundPlayer;
}

// A voiced picture story: the pictures in order, each with its lines; a line is a recorded
// clip and the object that carries its text. The lines play one after another, each for its
// clip's length with its text shown; after the last line of the last picture, or on skip, the
// story hides itself and shows `MainCamera`.
//   start()   when it first runs: time scale 1, `GameStarted` false, the first line.
//   update()  every frame: the end of the story, which picture and text show, the next line.
class MissionStory : public eng::Component, public MissionStoryShared {
public:
    std::vector<eng::ObjectRef> Images;
    std::vector<std::string> audioClip1, audioClip2, audioClip3, audioClip4; // clip names
    std::vector<eng::ObjectRef> text1, text2, text3, text4; // optional: a picture may have no lines
    int imageCount = 0;
    int audioCount = 0;
    bool nextSound = false;
    eng::ObjectRef MainCamera;
    eng::Ref<eng::SoundPlayer> audioSource; // optional: the story's own, taken at start

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    // Ends the story at once (the skip button; also the story's own end).
    void SkipBtn();
    // The line timer: shows the current line's text, waits `time`, then moves to the next line.
    eng::Task AudioDelay(float time);

private:
    // The lists of the current picture; a fifth or later picture reuses the fourth's.
    const std::vector<std::string>& currentClips() const;
    const std::vector<eng::ObjectRef>& currentTexts() const;
    bool onLastPicture() const;
};
