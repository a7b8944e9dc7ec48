/*
 * Reads the stored cash anew each frame, so a purchase shows up without the buyer notifying the
 * label.
 */
#include "frontend/CashLabel.h"

#include "core/ProgressKeys.h"
#include "platform/RequiredRef.h"
#include "platform/World.h"

void CashLabel::start() {
    ENG_REQUIRE_REF("CashLabel", label);
}

void CashLabel::update() {
    if (eng::Text* text = label.get()) {
        text->text = std::to_string(progress::read(world().store(), progress::CashPref));
    }
}
