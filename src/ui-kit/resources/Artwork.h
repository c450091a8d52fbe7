#pragma once

#include "engine/graphics/Sprite.h"
#include "ui-kit/tokens/Types.h"

/// The design system's pictures, painted on demand. Icons, the spinner and the pointer are white, to be tinted.
namespace QudaPlatform::Artwork {

/// Null for `None`.
Ref<Sprite> Icon(Types::Icon icon);
Ref<Sprite> Knob(Types::Knob knob);
Ref<Sprite> Spinner();
Ref<Sprite> SpeechBubblePointer();

/// White paper bags with room for a number, for a range of one digit each, and for a longer one.
Ref<Sprite> SingleBag();
Ref<Sprite> MultiBag();
Ref<Sprite> MultiBagWide();

} // namespace QudaPlatform::Artwork
