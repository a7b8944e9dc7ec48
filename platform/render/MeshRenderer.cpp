/*
 * Each mesh renderer joins one shared list when enabled and leaves it when disabled; active()
 * hands that list out.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/ActiveList.h"

namespace eng {

void MeshRenderer::onEnable() {
    activeList<MeshRenderer>().add(this);
}

void MeshRenderer::onDisable() {
    activeList<MeshRenderer>().remove(this);
}

const WalkSafeList<MeshRenderer>& MeshRenderer::active() {
    return activeList<MeshRenderer>();
}

} // namespace eng
