/*
 * Types a text into a label through a chain of short sequences. `start` picks the text and hands
 * it to `StartMissionMessage`, which starts `MissionCorutine`; each run waits, clicks, has
 * `missionOne` type the unit at `l`, and starts the next run. When `l` reaches the end,
 * `isMissionTyping` becomes true, which stops the chain and lets `update` begin the delayed hide.
 * The text is stored as UTF-8 but stepped through as UTF-16, so the helpers convert in both
 * directions.
 */
#include "frontend/TextTyping.h"

#include "frontend/NumberSuffix.h"
#include "platform/Log.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"
#include "platform/sound/SoundPlayer.h"

namespace {

struct Briefing {
    int sceneNumber;
    std::string_view text;
};

// Typed as written, oddities and all.
constexpr Briefing kBriefings[] = {
    {1, "Cop: Where is MR. RB \nPrisoner: He is in the city club, catch him if u can."},
    {2, "Cop: Mr. RB finally you are busted."},
    {6, "Cop: Your brother is involved in drug dealing? \nRB: yes.\nCop: where he is?\nRB: you "
        "can find him on country side sea port.\n"},
    {9, "Mr. RB's brother is arrested"},
    {16, "Cop: Who is involved in explosives smuggling.\nRB: Dr. jay\nCOP: where we can find "
         "him\nRB: Main city buliding"},
    {17, "Explosives smuggling accused person is arrested"},
};

// Takes the sequence length from the lead byte, then adds six bits from each following byte. The
// bytes C3 A9 give 3 shifted left by 6, plus 0x29, which is 0xE9. A malformed byte becomes U+FFFD
// and decoding resumes at the next byte, so bad input can't stall the loop.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80         ? 1
                           : byte >> 5 == 0x6  ? 2
                           : byte >> 4 == 0xE  ? 3
                           : byte >> 3 == 0x1E ? 4
                                               : 0;
        char32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1F
                        : length == 3 ? byte & 0x0F
                                      : byte & 0x07;
        // The length is checked against the end of the text first, so a sequence cut short is
        // never read past the end.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // Codes above 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The reverse of the decoding above, one code point at a time: 0xE9 falls in the two-byte range
// and gives C3 A9.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

std::optional<std::string_view> TextTyping::briefing(int sceneNumber) {
    for (const Briefing& b : kBriefings) {
        if (b.sceneNumber == sceneNumber) {
            return b.text;
        }
    }
    return std::nullopt;
}

void TextTyping::start() {
    constexpr const char* kOwner = "TextTyping";
    ENG_REQUIRE_REF(kOwner, StoryBoard);
    const std::string scene = world().currentSceneName();
    // A number that has no briefing leaves `StoryText` as it was, without a warning; the warning
    // is only for a name that gives no number.
    if (const std::optional<int> number = numberAfter(scene, kSceneNamePrefix)) {
        if (const auto text = briefing(*number)) {
            StoryText = std::string(*text);
        }
    } else {
        eng::logWarning("scene \"" + scene +
                        "\" carries no briefing number after its first 5 characters; the "
                        "scene's own text is typed");
    }
    StartMissionMessage(kTypingStep, StoryText);
}

void TextTyping::update() {
    if (isMissionTyping) {
        // The first of these hides the object, which stops the others.
        startSequence(hideAfter(kHideDelay));
    }
}

void TextTyping::StartMissionMessage(float showtime, std::string str) {
    // Ends a chain that is still running, since two chains would both advance `l` and type at
    // double speed.
    stopAllSequences();
    if (eng::Text* board = StoryBoard.get()) {
        board->gameObject().setActive(true);
    }
    // Has to be false before the sequence starts, because `MissionCorutine` returns at once while
    // it's true.
    isMissionTyping = false;
    startSequence(MissionCorutine(showtime, std::move(str)));
}

// One run types at most one unit. For "Hi" the third run finds `l` at 2 and sets
// `isMissionTyping`, and the fourth returns at this first check.
eng::Task TextTyping::MissionCorutine(float t, std::string str) {
    if (isMissionTyping) {
        co_return;
    }
    co_await eng::WaitSeconds{t};
    if (eng::SoundPlayer* player = audioSource.get()) {
        player->playOnce(clip);
    }
    // The conversion must come before the next line, which moves `str` away.
    missionOne(toUtf16(str));
    startSequence(MissionCorutine(t, std::move(str)));
}

void TextTyping::missionOne(const std::u16string& st) {
    // `l` counts UTF-16 units, so it's compared with the converted text and not with the UTF-8
    // length.
    if (l >= static_cast<int>(st.size())) {
        isMissionTyping = true;
        return;
    }
    const char16_t unit = st[static_cast<std::size_t>(l)];
    // Advances even when there is no label, so the typing still reaches its end and the object
    // still hides.
    ++l;
    eng::Text* board = StoryBoard.get();
    if (!board) {
        return;
    }
    // The label holds UTF-8, so a surrogate pair appears once its second half is typed.
    if (isHighSurrogate(unit)) {
        pendingHighSurrogate_ = unit;
        return;
    }
    if (isLowSurrogate(unit) && pendingHighSurrogate_ != 0) {
        // Joins the two halves again: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is
        // 0x1F600.
        appendUtf8(board->text, 0x10000 + ((char32_t(pendingHighSurrogate_) - 0xD800) << 10) +
                                    (char32_t(unit) - 0xDC00));
    } else {
        appendUtf8(board->text, unit);
    }
    pendingHighSurrogate_ = 0;
}

void TextTyping::Skip() {
    gameObject().setActive(false);
}

eng::Task TextTyping::hideAfter(float delay) {
    co_await eng::WaitSeconds{delay};
    gameObject().setActive(false);
}

void TextTyping::inspect(eng::Inspector& out) const {
    out.field("StoryText", std::string_view(StoryText));
    out.field("l", static_cast<double>(l));
    out.field("isMissionTyping", isMissionTyping);
}
