/*
 * Starts the strip loader's build, then nudges the scrollbar each frame once the loader reports
 * completion.
 */
#include "promo/imageScroller.h"

#include "platform/Log.h"
#include "platform/World.h"

void imageScroller::start() {
    jsonIconScript = world().findObjectOfType<JSON_D>();
    JSON_D* strip = jsonIconScript.get();
    if (!strip) {
        eng::logError("the more-games strip has no strip loader in the scene");
        return;
    }
    strip->parent = content;
    // Cleared before the build starts: a build finishing inside the call sets it again, and
    // clearing it afterwards would stop the scrolling.
    strip->initialized = false;
    strip->ShowAdIcons();
}

void imageScroller::update() {
    const JSON_D* strip = jsonIconScript.get();
    eng::Scrollbar* bar = horizontalScrollbar.get();
    if (!strip || !strip->initialized || !bar) {
        return;
    }
    bar->setValue(bar->value() < 0.99f ? bar->value() + 0.001f : 0.0f);
}

void imageScroller::inspect(eng::Inspector& out) const {
    if (const eng::Scrollbar* bar = horizontalScrollbar.get()) {
        out.field("horizontalScrollbar", static_cast<double>(bar->value()));
    }
}
