#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Task.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class SoundPlayer;
}

// A briefing typed into a label one character (one UTF-16 unit) every 0.1 s with a click
// each; it hides itself one second after the text is complete. The text comes from a table by
// the number in the scene's name after its first 5 characters ("brief6" → 6), else it is the
// scene's own `StoryText`.
//   start()   when it first runs: picks the text, starts typing.
//   update()  every frame once the text is complete: a delayed hide of one second.
class TextTyping : public eng::Component {
public:
    static constexpr std::size_t kSceneNamePrefix = 5;
    static constexpr float kTypingStep = 0.1f;
    static constexpr float kHideDelay = 1.0f;

    std::string StoryText;
    eng::Ref<eng::Text> StoryBoard;
    std::string clip = "typing";
    eng::Ref<eng::SoundPlayer> audioSource; // optional: typing is silent without it
    int l = 0;
    bool isMissionTyping = false;

    // The briefing of a scene number; nothing for a number without one.
    static std::optional<std::string_view> briefing(int sceneNumber);

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

    void StartMissionMessage(float showtime, std::string str);
    eng::Task MissionCorutine(float t, std::string str);
    void missionOne(const std::u16string& st);
    void Skip();
    void DeActiveUIlable() {}

private:
    eng::Task hideAfter(float delay);

    char16_t pendingHighSurrogate_ = 0; // the first half of a pair waits for its second
};
