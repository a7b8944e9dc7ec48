#include "frontend/CashLabel.h"

#include "core/ProgressKeys.h"
#include "platform/World.h"

void CashLabel::update() {
    if (eng::Text* text = label.get()) {
        text->text = std::to_string(progress::read(world().store(), progress::CashPref));
    }
}
