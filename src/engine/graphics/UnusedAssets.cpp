/*
 * Lets both holders drop their references first, then suspends the caller until the next frame.
 */
#include "engine/graphics/UnusedAssets.h"

#include "engine/async/Wait.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/storage/Resources.h"

namespace Engine {

Task<> UnloadUnusedAssets() {
    Resources::ReleaseUnused();
    RenderTexture::ClearTemporaries();
    co_await NextFrame();
}

} // namespace Engine
