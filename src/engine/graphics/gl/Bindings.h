#pragma once

namespace Engine::Gl {

/// Says that a material, a global value or a texture has changed, so that the next draw binds everything afresh.
void InvalidateBindings();

} // namespace Engine::Gl
