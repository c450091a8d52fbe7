/*
 * Records textures and passes, then runs the passes in the order they were added. The graph alone
 * owns the texture slots and handles only watch them, so emptying its list ends every handle at
 * once. A transient slot has no texture until a handle first asks for it.
 */
#include "engine/graphics/pipeline/RenderGraph.h"

#include "engine/core/ScopeExit.h"

namespace Engine {

RenderTexture* TextureHandle::Get() const {
    const auto slot = _slot.lock();
    if (!slot) return nullptr;
    if (!slot->Texture) {
        slot->Texture = RenderTexture::GetTemporary(slot->Description);
        slot->Texture->Name = slot->Name;
    }
    return slot->Texture;
}

Vector2Int TextureHandle::Size() const { return Require(_slot.lock()).Description.Size; }

TextureHandle RenderGraph::Import(RenderTexture* texture) {
    TextureHandle handle;
    if (!texture) return handle;
    for (const auto& slot : _textures)
        if (slot->Texture.Get() == texture) handle._slot = slot;
    return handle.IsValid() ? handle : Add({texture->Name, texture->Description(), texture});
}

TextureHandle RenderGraph::CreateTexture(std::string name, const RenderTextureDescription& description) {
    return Add({std::move(name), description, nullptr, true});
}

TextureHandle RenderGraph::Add(TextureHandle::Slot slot) {
    TextureHandle handle;
    handle._slot = _textures.emplace_back(std::make_shared<TextureHandle::Slot>(std::move(slot)));
    return handle;
}

void RenderGraph::AddPass(std::string name, std::function<void()> render) {
    _passes.emplace_back(std::move(name), std::move(render));
}

void RenderGraph::Execute() {
    const ScopeExit cleanUp([this] {
        for (const auto& slot : std::exchange(_textures, {}))
            if (slot->IsTransient) RenderTexture::ReleaseTemporary(slot->Texture);
    });
    _executedPasses.clear();
    // The list is emptied before the first pass runs, so a pass added by a running one waits for
    // the next `Execute`, and a throw drops those not yet reached.
    for (const auto& [name, render] : std::exchange(_passes, {})) {
        _executedPasses.push_back(name);
        render();
    }
}

} // namespace Engine
