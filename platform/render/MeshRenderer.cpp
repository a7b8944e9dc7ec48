#include "platform/render/MeshRenderer.h"

#include "platform/render/ActiveList.h"

namespace eng {

void MeshRenderer::onEnable() {
    ActiveList<MeshRenderer>::add(this);
}

void MeshRenderer::onDisable() {
    ActiveList<MeshRenderer>::remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::active() {
    return ActiveList<MeshRenderer>::all();
}

} // namespace eng
