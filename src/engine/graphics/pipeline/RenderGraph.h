#pragma once

#include "engine/graphics/RenderTexture.h"

#include <functional>
#include <memory>

namespace Engine {

/// Names a texture of a render graph until that graph has run; by default, none.
class TextureHandle {
public:
    bool IsValid() const { return !_slot.expired(); }
    /// Null for an invalid handle. A transient texture is taken from the pool on the first call, so ask while running.
    RenderTexture* Get() const;
    operator RenderTexture*() const { return Get(); }
    /// Throws for an invalid handle.
    Vector2Int Size() const;
    bool operator==(const TextureHandle& other) const { return _slot.lock() == other._slot.lock(); }

private:
    friend class RenderGraph;

    struct Slot {
        std::string Name;
        RenderTextureDescription Description;
        Ref<RenderTexture> Texture;
        bool IsTransient = false;
    };

    std::weak_ptr<Slot> _slot;
};

/// Records passes and then runs them in order, lending them pooled textures for that long.
class RenderGraph {
public:
    explicit RenderGraph(std::string name) : Name(std::move(name)) {}

    std::string Name;

    /// The same texture always gives the same handle; null gives an invalid one.
    TextureHandle Import(RenderTexture* texture);
    /// Its content is undefined until a pass draws it.
    TextureHandle CreateTexture(std::string name, const RenderTextureDescription& description);
    void AddPass(std::string name, std::function<void()> render);

    /// Runs and forgets what was recorded, and ends every handle, even when a pass throws.
    void Execute();
    /// The names of the passes that the last `Execute` ran.
    const std::vector<std::string>& ExecutedPasses() const { return _executedPasses; }

private:
    TextureHandle Add(TextureHandle::Slot slot);

    std::vector<std::shared_ptr<TextureHandle::Slot>> _textures;
    std::vector<std::pair<std::string, std::function<void()>>> _passes;
    std::vector<std::string> _executedPasses;
};

} // namespace Engine
