/*
 * Forwards a component's requests to its owner and the owner's world, which handles timers and
 * sequences; the receivers and the enabled flag are kept here. Nearly all of it goes through
 * owner_, which is still null while a constructor runs, so constructors must not call these
 * methods.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace eng {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const Time& Component::time() const {
    return owner_->world().time();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    world().refreshComponent(*this);
}

void Component::receive(std::string name, std::function<void(const MessageArg&)> receiver) {
    // Appended without a search, so a second receiver under the same name joins the first instead
    // of replacing it.
    receivers_.emplace_back(std::move(name), std::move(receiver));
}

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
    // The interval of -1 marks a call that does not repeat.
    world().addTimer(*this, std::move(name), delay, -1.0, std::move(fn));
}

void Component::invokeRepeating(std::string name, float delay, float interval,
                                std::function<void()> fn) {
    world().addTimer(*this, std::move(name), delay, interval, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    world().cancelTimers(*this, name);
}
void Component::cancelInvoke() {
    world().cancelTimers(*this, {});
}
bool Component::isInvoking(std::string_view name) const {
    return world().hasTimer(*this, name);
}
void Component::startSequence(Task task) {
    world().startSequence(*this, std::move(task));
}
void Component::stopAllSequences() {
    world().stopSequences(*this);
}

} // namespace eng
