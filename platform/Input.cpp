/*
 * Translates key names to Key values and back, and folds key and pointer events into per-frame
 * input state. beginFrame must run before a frame's events, since it clears the edges and the
 * event list while held keys and the pointer position carry over. Events then update edges and
 * held flags together, so a press and its release can both show within one frame.
 */
#include "platform/Input.h"

#include <array>
#include <string>

namespace eng {
namespace {

// In the order of Key, whose values index this table.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "Escape", "Space", "Return", "Tab", "Backspace", "LeftShift", "LeftCtrl", "Left",
    "Right",   "Up",     "Down",  "A",      "B",   "C",         "D",         "E",        "F",
    "G",       "H",      "I",     "J",      "K",   "L",         "M",         "N",        "O",
    "P",       "Q",      "R",     "S",      "T",   "U",         "V",         "W",        "X",
    "Y",       "Z",      "0",     "1",      "2",   "3",         "4",         "5",        "6",
    "7",       "8",      "9",     "F3",     "F11"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower needs a non-negative value here, and plain char may be signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // Starts at 1 so that the text "Unknown" gives nullopt rather than a key.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (equalsIgnoreCase(kNames[i], name)) {
            return static_cast<Key>(i);
        }
    }
    static const std::array<std::pair<std::string_view, Key>, 6> aliases = {
        {{"Esc", Key::Escape},
         {"Back", Key::Escape},
         {"Enter", Key::Return},
         {"LeftArrow", Key::Left},
         {"RightArrow", Key::Right},
         {"UpArrow", Key::Up}}};
    for (const auto& [alias, key] : aliases) {
        if (equalsIgnoreCase(alias, name)) {
            return key;
        }
    }
    if (equalsIgnoreCase("DownArrow", name)) {
        return Key::Down;
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

void Input::beginFrame() {
    wentDown_.reset();
    wentUp_.reset();
    pointerDown_ = pointerUp_ = false;
    events_.clear();
    gamepad_.beginFrame();
}

void Input::keyEvent(Key key, bool down) {
    const std::size_t i = index(key);
    // A repeated down while the key is held sets no new edge.
    if (down && !held_[i]) {
        wentDown_[i] = true;
    }
    if (!down && held_[i]) {
        wentUp_[i] = true;
    }
    held_[i] = down;
}

void Input::pointerEvent(const PointerEvent& event) {
    events_.push_back(event);
    // Other fingers reach only the event list; the single pointer state follows id 0.
    if (event.id != 0) {
        return;
    }
    pointer_ = event.position;
    if (event.phase == PointerPhase::Down) {
        pointerHeld_ = pointerDown_ = true;
    } else if (event.phase == PointerPhase::Up) {
        pointerHeld_ = false;
        pointerUp_ = true;
    }
}

} // namespace eng
