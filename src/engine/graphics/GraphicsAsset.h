#pragma once

#include <deque>

#include "engine/core/Object.h"
#include "engine/graphics/GpuResource.h"

namespace Engine {

/// What meshes, textures, sprites and materials have in common: a name and a number.
class GraphicsAsset : public Object {
public:
    std::string Name;

    /// Rises with every asset made.
    uint32_t InstanceId() const { return _instanceId; }
    std::string ToString() const override { return Name; }

private:
    static inline uint32_t _lastInstanceId = 0;
    uint32_t _instanceId = ++_lastInstanceId;
};

/// Makes an asset that lasts as long as the process, and that the counts of live objects and GL resources leave out.
template <class T, class... Arguments>
const Ref<T>& MakePermanent(Arguments&&... arguments) {
    const GpuResource::UncountedScope uncounted;
    static auto& kept = *new std::deque<Ref<T>>;
    return kept.emplace_back(new T(std::forward<Arguments>(arguments)...));
}

} // namespace Engine
